#pragma once
// The text of the launcher's help box, built into the program. Lines are
// separated by a carriage return and a line feed.

namespace launcher {

const char* helpText();

}  // namespace launcher
