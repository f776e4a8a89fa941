// A child process without root's rights, for permission tests.
#include "as_ordinary_user.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace gs::test {

namespace {
constexpr uid_t kNobody = 65534;
constexpr int kCouldNotDropRoot = 125;
}  // namespace

int asOrdinaryUser(const std::function<int()>& piece) {
  if (::geteuid() != 0) return piece();
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(kCouldNotDropRoot);
    // _exit: the child ends without running the parent's exit handlers.
    ::_exit(piece());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void openToOrdinaryUser(const std::string& dir) { ::chmod(dir.c_str(), 0777); }

}  // namespace gs::test
