#pragma once
#include <QByteArray>
#include <functional>
#include <optional>

// What `body` returns when run by a user who holds no privileges: as is for such a user;
// for root, in a child process that has dropped to user 65534 (nobody), since root opens
// every file whatever its permissions. Nothing where root cannot drop. The child shares the
// files but not the memory: `body` hands back what the test is to check.
std::optional<QByteArray> AsUnprivilegedUser(const std::function<QByteArray()>& body);
