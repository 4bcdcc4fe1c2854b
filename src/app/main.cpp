// convoy: the game's executable.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/ConvoyApp.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  int status = app::RunConvoy(args, std::cout, std::cerr);
  // What was printed is part of the result: a closed or full standard output is a failure too.
  // RunConvoy has said so already when the stream itself failed; this catches the C buffer.
  errno = 0;
  if (std::cout && (std::fflush(stdout) != 0 || std::ferror(stdout))) {
    const int err = errno;
    std::fprintf(stderr, "convoy: could not write to the standard output%s%s\n", err ? ": " : "",
                 err ? std::strerror(err) : "");
    if (status == 0) status = 1;
  }
  return status;
}
