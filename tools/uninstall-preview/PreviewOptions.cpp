/*
 * Turns the previewer's argument list into flags, a list of deselected node keys and an output
 * path, and supplies the help text. Parse walks the arguments once from left to right and stops at
 * the first one it cannot accept, leaving the reason in error_. The rule that joins two options is
 * tested after the walk, so it holds whichever of them comes first.
 */
#include "PreviewOptions.h"

#include <boost/algorithm/string/predicate.hpp>

namespace {

// Case is ignored for these switches alone: "/SILENT" is accepted, while "--Out" is an unknown
// argument.
bool IsSilentSwitch(const std::wstring& argument)
{
    return boost::algorithm::iequals(argument, L"-silent") || boost::algorithm::iequals(argument, L"/silent")
           || boost::algorithm::iequals(argument, L"/quiet");
}

} // namespace

bool PreviewOptions::Parse(const std::vector<std::wstring>& arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == L"--help" || argument == L"-h" || argument == L"/?") {
            help_ = true;
        } else if (argument == L"--no-confirm") {
            confirm_ = false;
        } else if (argument == L"--remove") {
            remove_ = true;
        } else if (argument == L"--lay-down") {
            layDown_ = true;
        } else if (argument == L"--deselect" || argument == L"--out") {
            // An empty value is refused too, since an empty output path means standard output.
            // Whatever follows counts as the value, even if it starts with dashes.
            if (!hasValue || arguments[i + 1].empty()) {
                error_ = argument + L" needs a value";
                return false;
            }
            if (argument == L"--out") {
                if (!outputPath_.empty()) {
                    error_ = L"--out given twice";
                    return false;
                }
                // The increment steps onto the value and the loop's own increment then passes it,
                // so the value is not parsed as an option.
                outputPath_ = arguments[++i];
            } else {
                deselected_.push_back(arguments[++i]);
            }
        } else if (!IsSilentSwitch(argument)) {
            error_ = L"unknown argument: " + argument;
            return false;
        }
    }
    // The removal follows from a confirmation that lets the run start, so without one it could not
    // begin.
    if (remove_ && !confirm_) {
        error_ = L"--remove needs the confirmation (drop --no-confirm)";
        return false;
    }
    return true;
}

std::wstring PreviewOptions::Usage()
{
    return L"usage: <product key>.exe [/silent] [--deselect <node key>]... [--no-confirm] [--lay-down] [--remove]\n"
           L"       [--out <file>]\n"
           L"Copied beside a product's install record under the product's key, it builds the\n"
           L"uninstaller's model as Uninstall.exe would, prints the product and its component\n"
           L"tree, and runs the confirmation with every question answered yes.\n"
           L"  /silent             the uninstaller's silent switch (also -silent, /quiet)\n"
           L"  --deselect <key>    take the component with this node key out of the selection\n"
           L"  --no-confirm        only print the product and the tree\n"
           L"  --lay-down          first create the files, folders and registry entries the\n"
           L"                      records name and that are missing (empty stand-ins)\n"
           L"  --remove            when the confirmation lets the run start, run the real\n"
           L"                      removal and print what was there before and what is left\n"
           L"  --out <file>        write the report to <file> (UTF-8) instead of standard output\n";
}
