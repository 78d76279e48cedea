#include "game/consent/pages/Singleton.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace TemplateUIViews::Scripts::Common {

void LogNothing(const std::type_info& type) {
    // Copied character by character: g++ 12 warns falsely on an in-place replace here.
    const std::string full = engine::demangled_type_name(type);
    std::string name;
    name.reserve(full.size() + 12);
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            name.push_back('.');
            ++i;
        } else {
            name.push_back(full[i]);
        }
    }
    name.append(" is nothing.");
    engine::Log::info(name);
}

}  // namespace TemplateUIViews::Scripts::Common
