#pragma once
// The user's data protection, the stand-in of the Windows data-protection routines
// (CryptProtectData / CryptUnprotectData): a secret that the program keeps in a file
// is sealed under a key that belongs to the user, so that the file alone gives it away
// to nobody else.
//
// The key is 32 random bytes in a key file of the user's own (mode 0600), by default
// $XDG_CONFIG_HOME/Misafira/DataProtection.key (else ~/.config/Misafira/...). It is made
// at the first use, written whole under a temporary name and then put in place; when
// another process made it meanwhile, that one's key is taken. The file is read at every
// use and used only when it is a file that the user owns and that nobody else may read
// or write; a key file that is not so, or not exactly 32 bytes, is never used nor
// replaced (what was sealed with it would be lost): the routines then fail, and
// DataProtectionError says in Turkish what is wrong and what to do.
//
// A sealed value is AES-256-GCM: a 4-byte mark, a random 12-byte IV, the cipher text
// and the 16-byte tag, which is checked when the value is opened.
#include <QByteArray>
#include <QString>

// The key file. SetDataProtectionKeyFileName points it elsewhere (tests); an empty name
// goes back to the user's configuration folder.
QString DataProtectionKeyFileName();
void SetDataProtectionKeyFileName(const QString &AFileName);

// Why the last use of the key failed (what is wrong with the key file and what to do),
// in Turkish; empty when it succeeded. The text also goes to the warning output once.
QString DataProtectionError();

// Seals the bytes under the user's key. False (AProtected empty) when the key cannot be
// read or made.
bool CryptProtectData(const QByteArray &APlain, QByteArray &AProtected);
// Opens a sealed value. False (APlain empty) when the value is not one of ours, was
// sealed under another key, was altered or cut, or the key cannot be read.
bool CryptUnprotectData(const QByteArray &AProtected, QByteArray &APlain);
