// jigsaw-gallery: the desktop player.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "app/options.hpp"
#include "app/player.hpp"

// Exit status 2 means a bad command line, 0 help or a finished run, 1 a failure that reached main
// as an exception.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const player::ParseResult parsed = player::parse_command_line(args);
    if (!parsed.ok()) {
        std::cerr << player::kProgram << ": " << parsed.error << "\n"
                  << "Try '" << player::kProgram << " --help' for the options.\n";
        return 2;
    }
    if (parsed.options.help) {
        std::cout << player::usage();
        return 0;
    }
    // StartError derives from std::exception, so its handler has to come first; otherwise its
    // message would be reported as an unexpected error.
    try {
        return player::run(parsed.options);
    } catch (const player::StartError& e) {
        std::cerr << player::kProgram << ": " << e.what() << "\n";
    } catch (const std::exception& e) {
        std::cerr << player::kProgram << ": stopped by an unexpected error: " << e.what() << "\n";
    }
    return 1;
}
