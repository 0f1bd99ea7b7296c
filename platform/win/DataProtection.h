#pragma once
// The user's data protection, the stand-in of the Windows data-protection routines
// (CryptProtectData / CryptUnprotectData): a secret that the program keeps in a file
// is sealed under a key that belongs to the user, so that the file alone gives it away
// to nobody else.
//
// The key is 32 random bytes in a key file of the user's own (mode 0600), by default
// $XDG_CONFIG_HOME/Misafira/DataProtection.key (else ~/.config/Misafira/...). It is made
// at the first use, written whole under a temporary name and then put in place; when
// another process made it meanwhile, that one's key is taken. A key file that is not
// exactly 32 bytes is never replaced (what was sealed with it would be lost): the
// routines then fail.
//
// A sealed value is AES-256-GCM: a 4-byte mark, a random 12-byte IV, the cipher text
// and the 16-byte tag, which is checked when the value is opened.
#include <QByteArray>
#include <QString>

// The key file. SetDataProtectionKeyFileName points it elsewhere (tests); an empty name
// goes back to the user's configuration folder.
QString DataProtectionKeyFileName();
void SetDataProtectionKeyFileName(const QString &AFileName);

// Seals the bytes under the user's key. False (AProtected empty) when the key cannot be
// read or made.
bool CryptProtectData(const QByteArray &APlain, QByteArray &AProtected);
// Opens a sealed value. False (APlain empty) when the value is not one of ours, was
// sealed under another key, was altered or cut, or the key cannot be read.
bool CryptUnprotectData(const QByteArray &AProtected, QByteArray &APlain);
