/*
 * Puts a cipher step between a string list and its bytes. Loading deciphers a copy of the bytes,
 * hands the result to the base list, then calls DOEvent(true); saving calls DOEvent(false),
 * encodes the list and enciphers the outcome. FCipher is consulted at every load and save, so
 * changing it in between writes the file in the other form. The file loads record FLastLoadFile,
 * which Save writes to.
 */
#include "dklib/core/util/StringsCipherU.h"

#include "dklib/core/util/UtilsU.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/SysUtils.h"

#include <QBuffer>
#include <QIODevice>

TStringsCipher::TStringsCipher(bool ACipher) : FCipher(ACipher) {}

// Virtual calls made here stop at this class, so a descendant's DOEvent does not see this load.
TStringsCipher::TStringsCipher(const QString &AFile, bool ACipher) : FCipher(ACipher) {
  LoadFromFile(AFile, TEncoding::UTF8);
}

TStringsCipher::~TStringsCipher() = default;

void TStringsCipher::DOEvent(bool AIsLoad) { Q_UNUSED(AIsLoad); }

void TStringsCipher::LoadFromBytes(const QByteArray &ABytes, TEncoding AEncoding) {
  QByteArray Data = ABytes;
  // The cipher covers the raw bytes, so it must be undone before they are decoded as text.
  if (FCipher)
    TUtils::StreamCipher(Data, false);
  TStringList::LoadFromBytes(Data, AEncoding);
  DOEvent(true);
}

void TStringsCipher::LoadFromStream(QIODevice &AStream, TEncoding AEncoding) {
  LoadFromBytes(AStream.readAll(), AEncoding);
}

void TStringsCipher::LoadFromStream(QIODevice &AStream) {
  QByteArray Data = AStream.readAll();
  if (FCipher)
    TUtils::StreamCipher(Data, false);
  TStringList::LoadFromBytes(Data);
  DOEvent(true);
}

void TStringsCipher::LoadFromFile(const QString &FileName) {
  try {
    QByteArray Data = ReadFileBytes(FileName);
    if (FCipher)
      TUtils::StreamCipher(Data, false);
    TStringList::LoadFromBytes(Data);
    DOEvent(true);
    // Set last, so a failed read or an exception from DOEvent keeps the previously remembered
    // file.
    FLastLoadFile = FileName;
  } catch (...) {
  }
}

void TStringsCipher::LoadFromFile(const QString &FileName, TEncoding AEncoding) {
  try {
    LoadFromBytes(ReadFileBytes(FileName), AEncoding);
    FLastLoadFile = FileName;
  } catch (...) {
  }
}

bool TStringsCipher::LoadFile(const QString &AFileName) {
  if (!FileExists(AFileName))
    return false;
  try {
    QByteArray Data = ReadFileBytes(AFileName);
    if (FCipher)
      TUtils::StreamCipher(Data, false);
    TStringList::LoadFromBytes(Data);
    DOEvent(true);
    FLastLoadFile = AFileName;
    return true;
  } catch (...) {
    return false;
  }
}

// Leaves out DOEvent, so that SaveToBytes and SaveToFile can each call it exactly once.
QByteArray TStringsCipher::EncodeForFile(TEncoding AEncoding) const {
  QByteArray Data = TStringList::SaveToBytes(AEncoding);
  if (FCipher)
    TUtils::StreamCipher(Data, true);
  return Data;
}

QByteArray TStringsCipher::SaveToBytes(TEncoding AEncoding) {
  DOEvent(false);
  return EncodeForFile(AEncoding);
}

void TStringsCipher::SaveToStream(QIODevice &AStream, TEncoding AEncoding) {
  AStream.write(SaveToBytes(AEncoding));
}

void TStringsCipher::SaveToStream(QIODevice &AStream) { SaveToStream(AStream, Encoding()); }

void TStringsCipher::SaveToFile(const QString &FileName) const { SaveToFile(FileName, Encoding()); }

void TStringsCipher::SaveToFile(const QString &FileName, TEncoding AEncoding) const {
  // DOEvent belongs to the list's save; the file form is written whole or not at all.
  const_cast<TStringsCipher *>(this)->DOEvent(false);
  WriteFileBytes(FileName, EncodeForFile(AEncoding));
}

bool TStringsCipher::Save(bool ACreate) {
  if (FLastLoadFile.isEmpty())
    return false;
  // With ACreate true a missing file is written anew and a blank list may overwrite an existing
  // one; with false both cases return false.
  if (!ACreate && (!FileExists(FLastLoadFile) || Trim(Text()).isEmpty()))
    return false;
  try {
    SaveToFile(FLastLoadFile, TEncoding::UTF8);
    return true;
  } catch (...) {
    return false;
  }
}
