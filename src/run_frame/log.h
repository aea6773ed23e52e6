#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "toolkit/text.h"

namespace ngg {

// The host's console.
struct Console {
  LineSink print;
  std::function<void(const char* identifier, const std::string& message)> warn;
};

// Where progress lines go: to a file once one is open, and otherwise to the console.
// A file that cannot be written costs one warning, never the run.
class Log {
 public:
  explicit Log(Console console) : console_(std::move(console)) {}

  // Creates or empties the file. On failure returns false, and errno says why.
  bool open(const std::string& path);
  void print(const std::string& text);
  void printOnConsole(const std::string& text) const { console_.print(text); }
  void flush();

 private:
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  Console console_;
  std::unique_ptr<std::FILE, Close> fid_;
  std::string path_;
  bool warned_ = false;
};

}  // namespace ngg
