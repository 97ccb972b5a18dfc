#pragma once
// The codes the uninstaller process ends with; every place that ends the process
// takes its code from here.
namespace exitcode {

// Normal end, not an administrator, self-removal started, end of a silent run,
// silent run stopped by a program in use.
constexpr int kNormal = 0;
// Nothing selected and the user leaves.
constexpr int kNothingSelected = 2;
// A silent run refused to start.
constexpr int kSilentRefused = 9;
// Another instance of an uninstaller is running.
constexpr int kAnotherInstance = 14;

} // namespace exitcode
