// The program run with arguments: a compare or a batch of compares printed for people and
// programs, with no window and no display.
#pragma once

#include <array>
#include <string_view>

// An option that opens the window rather than running a command, with its line for the usage
// text. The window's entry reads these itself.
struct WindowOption {
    std::string_view Name;
    std::string_view Help;
};
// The menu entry's way of starting the program: see SettleFolders.
inline constexpr std::string_view UserFolderArgument = "--user-folder";
inline constexpr std::array<WindowOption, 1> WindowOptions{{
    {UserFolderArgument,
     "open the window working in your own folder, ~/.local/share/colourcompare, not\n"
     "                   the current one: it holds Data/ with the scales, the page Sample.html and\n"
     "                   html.inc, and gets the shipped scales it lacks at every start. The menu\n"
     "                   entry starts the program this way."},
}};

// True when the arguments ask for the window: none at all, or window options only.
bool OpensWindow(int argc, char** argv);

// Runs the command the arguments give and returns the exit status: 0 done, 1 an error of a file
// or a value (its message on standard error), 2 a usage error (the usage on standard error), 3 a
// tolerance that the closest reference of a sample lies beyond.
int RunCommandLine(int argc, char** argv);
