/*
 * Writes progress lines to the open log file or else to the console, and keeps a failing file from
 * stopping the run.
 */
#include "run_frame/log.h"

#include "run_frame/errors.h"

namespace ngg {

bool Log::open(const std::string& path) {
  path_ = path;
  fid_.reset(std::fopen(path.c_str(), "w"));
  return fid_ != nullptr;
}

void Log::print(const std::string& text) {
  if (fid_) {
    std::fputs(text.c_str(), fid_.get());
  } else {
    console_.print(text);
  }
}

void Log::flush() {
  if (!fid_) return;
  // The stream's error flag stays set, so ferror also reports a print that failed before this
  // flush.
  const bool failed = std::fflush(fid_.get()) != 0 || std::ferror(fid_.get()) != 0;
  if (!failed || warned_) return;
  warned_ = true;
  console_.warn(identifier::kLogWrite,
                "cannot write to the log file " + path_ + "; the run goes on, but lines are lost");
}

}  // namespace ngg
