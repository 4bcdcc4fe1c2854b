#pragma once
// The convoy executable as a function: reads the command line, plays what it asks for and says
// how it went, so the whole command can be run (and tested) without a process of its own.
#include <iosfwd>
#include <string>
#include <vector>

namespace app {

// Exit status: 0 done, 1 something failed (said on `err`), 2 the command line was refused.
// `args` leaves out the program name.
int RunConvoy(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace app
