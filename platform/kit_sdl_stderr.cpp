// SPDX-License-Identifier: GPL-3.0-or-later
// Standard error lent to a pipe while a library that prints its complaints
// there runs, so the kit can put them where they make sense.
#include "platform/kit_sdl_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

KitSdlStderrLoan KitSdlLendStderr() {
  KitSdlStderrLoan loan;
  std::fflush(stderr);
  // Non-blocking, so a library that says more than the pipe holds loses
  // the rest instead of hanging the game.
  if (pipe2(loan.ends, O_NONBLOCK | O_CLOEXEC) != 0) {
    loan.ends[0] = loan.ends[1] = -1;
    return loan;
  }
  loan.saved = dup(STDERR_FILENO);
  if (loan.saved < 0 || dup2(loan.ends[1], STDERR_FILENO) < 0) {
    close(loan.saved);
    loan.saved = -1;
  }
  return loan;
}

std::string KitSdlReturnStderr(KitSdlStderrLoan& loan) {
  if (loan.saved >= 0) {
    std::fflush(stderr);
    dup2(loan.saved, STDERR_FILENO);
    close(loan.saved);
  }
  std::string printed;
  if (loan.ends[1] >= 0) {
    close(loan.ends[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(loan.ends[0], buffer, sizeof buffer)) > 0) {
      printed.append(buffer, static_cast<std::size_t>(got));
    }
    close(loan.ends[0]);
  }
  loan = KitSdlStderrLoan{};
  return printed;
}
