#pragma once
// A string list that can keep its file enciphered (the Vigenère cipher of
// TUtils::StreamCipher over the whole file).
#include "platform/rtl/Classes.h"

class TStringsCipher : public TStringList {
public:
  explicit TStringsCipher(bool ACipher = false);
  // Loads AFile as UTF-8 (errors are swallowed).
  TStringsCipher(const QString &AFile, bool ACipher);
  ~TStringsCipher() override;
  QString ClassName() const override { return QStringLiteral("TStringsCipher"); }

  // Load, deciphering when FCipher, and remember the file. Any error is swallowed: the
  // list keeps what it held.
  void LoadFromFile(const QString &FileName) override;
  void LoadFromFile(const QString &FileName, TEncoding AEncoding) override;
  // False when the file does not exist or could not be loaded.
  bool LoadFile(const QString &AFileName);
  // Deciphers the bytes when FCipher, loads them and calls DOEvent(true).
  void LoadFromStream(QIODevice &AStream);
  void LoadFromStream(QIODevice &AStream, TEncoding AEncoding);
  void LoadFromBytes(const QByteArray &ABytes, TEncoding AEncoding);
  // Calls DOEvent(false), writes and enciphers when FCipher.
  void SaveToStream(QIODevice &AStream);
  void SaveToStream(QIODevice &AStream, TEncoding AEncoding);
  QByteArray SaveToBytes(TEncoding AEncoding);
  // Writes the whole file at once (enciphered when FCipher); raises on a write error.
  void SaveToFile(const QString &FileName) const override;
  void SaveToFile(const QString &FileName, TEncoding AEncoding) const override;
  // Saves to the last loaded file as UTF-8. With ACreate whenever a file was loaded;
  // without it only when that file still exists and the list holds non-blank text.
  // False when it did not save or the save failed.
  bool Save(bool ACreate);

  bool FCipher = false;
  QString FLastLoadFile;

protected:
  // After every load (true) and before every save (false); for descendants.
  virtual void DOEvent(bool AIsLoad);

private:
  QByteArray EncodeForFile(TEncoding AEncoding) const;
};
