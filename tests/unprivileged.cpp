/*
 * Runs a function without root's rights and returns its bytes: in place for a non-root caller,
 * else in a forked child that sends them through a pipe.
 */
#include "unprivileged.h"

#include <cerrno>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

std::optional<QByteArray> AsUnprivilegedUser(const std::function<QByteArray()>& body) {
  if (::geteuid() != 0) return body();
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    return std::nullopt;
  }
  if (child == 0) {
    ::close(pipeFds[0]);
    const uid_t nobody = 65534;
    // The user id goes last: once it is dropped, the process may no longer change its groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0 || ::geteuid() != nobody)
      ::_exit(1);
    const QByteArray result = body();
    for (qsizetype done = 0; done < result.size();) {
      const ssize_t n = ::write(pipeFds[1], result.constData() + done, size_t(result.size() - done));
      if (n <= 0) ::_exit(1);
      done += n;
    }
    ::_exit(0);  // no exit handlers: they belong to the parent
  }
  ::close(pipeFds[1]);
  QByteArray result;
  char chunk[4096];
  ssize_t n;
  // Reading to the end comes before waitpid: a result larger than the pipe holds would block the
  // child's write while the parent waited for its exit.
  while ((n = ::read(pipeFds[0], chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) result.append(chunk, n);
  ::close(pipeFds[0]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return result;
}
