#pragma once
// The save-data store: typed values and records under text keys in one JSON file.
//
// Unlike the preference store, every change reaches the file at once (write-through), and
// a Batch writes several changes as one atomic file replacement, so a group of changes is
// never half-saved. Memory always matches the file: a change whose write fails is undone.
//
// Value types: bool, 32-bit int, float, std::string, std::vector of any of these, and
// records: any type with nlohmann-json to_json/from_json functions (found by ADL), e.g.
//
//     struct StageRecord { int stage; bool done; float time; };
//     void to_json(nlohmann::json& j, const StageRecord& r) {
//         j = {{"stage", r.stage}, {"done", r.done}, {"time", engine::float_to_json(r.time)}};
//     }
//     void from_json(const nlohmann::json& j, StageRecord& r) { ... j.at("stage").get_to(r.stage); ... }
//
//     engine::SaveData::instance().save("records", std::vector<StageRecord>{...});
//     auto records = engine::SaveData::instance().load("records", std::vector<StageRecord>{});
//
// A load with another type than the stored one (or a record that does not convert) gives
// the default. Other arithmetic types (double, 64-bit, unsigned) are refused at compile
// time so that what is stored is always one of the four value types.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/json_file.hpp"

namespace engine {

// A stored whole number as a 32-bit int; none for any other value or one out of range.
std::optional<std::int32_t> decode_int32(const nlohmann::json& j);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
nlohmann::json encode_save_value(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return value;
    } else if constexpr (std::is_same_v<T, float>) {
        return float_to_json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (IsVector<T>::value) {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& element : value) array.push_back(encode_save_value<typename T::value_type>(element));
        return array;
    } else {
        static_assert(!std::is_arithmetic_v<T>,
                      "save data holds bool, 32-bit int and float only (use int or float explicitly)");
        return nlohmann::json(value);
    }
}

template <class T>
std::optional<T> decode_save_value(const nlohmann::json& j) {
    if constexpr (std::is_same_v<T, bool>) {
        if (j.is_boolean()) return j.get<bool>();
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        return decode_int32(j);
    } else if constexpr (std::is_same_v<T, float>) {
        return float_from_json(j);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_string()) return j.get<std::string>();
        return std::nullopt;
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) return std::nullopt;
        T out;
        out.reserve(j.size());
        for (const auto& element : j) {
            auto v = decode_save_value<typename T::value_type>(element);
            if (!v) return std::nullopt;
            out.push_back(std::move(*v));
        }
        return out;
    } else {
        static_assert(!std::is_arithmetic_v<T>,
                      "save data holds bool, 32-bit int and float only (use int or float explicitly)");
        try {
            return j.get<T>();
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
    }
}

}  // namespace detail

class SaveData {
public:
    // The store backed by <data folder>/save.json, opened on first use and reopened after
    // the data folder changes. Throws StorageError when no data folder is set.
    static SaveData& instance();

    SaveData() = default;  // not tied to a file: every write reports a failure
    explicit SaveData(std::filesystem::path file);
    // Drops what is held and loads `file` (a file that cannot be read is moved aside).
    void open(std::filesystem::path file);
    const std::filesystem::path& file() const { return file_; }

    // Several changes written as one file replacement by commit(); nothing reaches memory
    // or the file before that. Destroying an uncommitted batch drops its changes.
    class Batch {
    public:
        explicit Batch(SaveData& store) : store_(&store) {}
        template <class T>
        Batch& save(std::string_view key, const T& value) {
            ops_.emplace_back(std::string(key), detail::encode_save_value<T>(value));
            return *this;
        }
        Batch& save(std::string_view key, const char* text) { return save(key, std::string(text)); }
        Batch& delete_key(std::string_view key) {
            ops_.emplace_back(std::string(key), std::nullopt);
            return *this;
        }
        // True when every change is in the file; false (nothing applied) otherwise.
        bool commit();
        std::size_t size() const { return ops_.size(); }

    private:
        SaveData* store_;
        std::vector<std::pair<std::string, std::optional<nlohmann::json>>> ops_;
    };
    Batch batch() { return Batch(*this); }

    // Each returns true when the change is in the file; false, with an error line in the
    // engine log and nothing changed, when it could not be written.
    template <class T>
    bool save(std::string_view key, const T& value) {
        return batch().save(key, value).commit();
    }
    bool save(std::string_view key, const char* text) { return save(key, std::string(text)); }
    bool delete_key(std::string_view key);
    // Removes the file, the temporaries of unfinished writes of it, and every value. True
    // when no file is left.
    bool delete_file();

    bool key_exists(std::string_view key) const { return doc_.contains(key); }
    template <class T>
    std::optional<T> try_load(std::string_view key) const {
        const auto it = doc_.find(key);
        if (it == doc_.end()) return std::nullopt;
        return detail::decode_save_value<T>(*it);
    }
    // The value under `key`, or `default_value` when the key is missing or holds another type.
    template <class T>
    T load(std::string_view key, T default_value) const {
        auto v = try_load<T>(key);
        return v ? std::move(*v) : std::move(default_value);
    }
    std::size_t size() const { return doc_.size(); }

private:
    bool write(const nlohmann::json& doc);

    std::filesystem::path file_;
    nlohmann::json doc_ = nlohmann::json::object();
    // The file there could not be read nor moved aside: never write over it.
    bool locked_ = false;
};

}  // namespace engine
