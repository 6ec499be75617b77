// Internal: users' passwords as the stores keep them.
//
// A user's stored password (User::password) is either a libsodium password
// hash ("$argon2id$..." from crypto_pwhash_str, memory-hard) or, for a user
// read from a hand-written tree file, the clear text, kept in memory only.
// Every file and table a store writes gets the hash (storedPasswordHash);
// logins compare with passwordMatches, in constant time for clear text.
//
// Hashing costs tens of milliseconds and 64 MiB on purpose, so it is done
// lazily, when a password is first written, and once per process for each
// user and password: the hash is remembered under a keyed digest of both (the
// clear text itself is not kept). A verified login is remembered the same
// way, so that the same user logging in again with the same password does
// not pay for the derivation again; a wrong password always does.
#ifndef ZEL_SERVER_PASSWORD_P_H
#define ZEL_SERVER_PASSWORD_P_H

#include <QString>

namespace ZelMemory {

// Whether stored is a password hash (rather than clear text).
bool isPasswordHash(const QString& stored);

// A new hash of password (argon2id, libsodium's interactive limits), with a
// fresh salt. Throws std::bad_alloc when the derivation's memory is not there.
QString hashPassword(const QString& password);

// What a file or table holds for the user: stored itself when it is a hash,
// else the hash of the clear text, made on the first call for this user and
// password and the same on every later call in this process.
QString storedPasswordHash(const QString& user, const QString& stored);

// Whether given is the password that stored (a hash or clear text) stands
// for; never for an empty stored password (a user without one, such as a
// user of a PostgreSQL store exported to a file, cannot log in by it).
bool passwordMatches(const QString& stored, const QString& given);

} // namespace ZelMemory

#endif // ZEL_SERVER_PASSWORD_P_H
