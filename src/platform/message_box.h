// A plain message box for errors that reach the top of the program: no owner
// window, one OK button, shown even while the toolkit is in a bad state.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Shows text (narrow, shown as it is) under caption and waits for OK.
void showPlainMessageBox(const std::string& text, const std::string& caption);

// Tests replace what the box does (nullptr restores the real box).
using PlainMessageBoxHandler = std::function<void(const std::string&, const std::string&)>;
void setPlainMessageBoxHandler(PlainMessageBoxHandler handler);

}  // namespace platform
