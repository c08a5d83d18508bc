// Runs a check as an ordinary user, where file permission bits bite even when the tests run
// as root: the check runs in a child process that first drops to the user "nobody".
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

// The check's own exit code; 125 when the child could not drop its privileges.
template <class Check>
int run_unprivileged(Check check) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(125);
    _exit(check());
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
