#pragma once
// TJvAppIniFileStorage: a settings store on one INI file, addressed by paths. A path
// "Section\Sub\Key" names the key Key of the section "Section\Sub" (the part before the
// last backslash); the store is read when the file is named or on Reload and written whole
// on Flush (never half: the file is replaced).
#include "platform/vcl/Component.h"

#include <QString>

#include <memory>

class TMemIniFile;
class TStrings;

// Where the file lies: flCustom takes FileName as it stands.
enum TJvAppStorageLocation { flCustom, flTemp, flWindows, flExeFile, flUserFolder };

class TJvAppIniFileStorage : public TComponent {
public:
  explicit TJvAppIniFileStorage(TComponent *AOwner = nullptr);
  ~TJvAppIniFileStorage() override;
  QString ClassName() const override { return QStringLiteral("TJvAppIniFileStorage"); }

  TJvAppStorageLocation Location() const { return FLocation; }
  void SetLocation(TJvAppStorageLocation AValue) { FLocation = AValue; }
  QString FileName() const { return FFileName; }
  // Names the file and reads it (a missing file gives an empty store).
  void SetFileName(const QString &AValue);
  // Reads the file again; changes not flushed are lost.
  void Reload();
  // Writes the store to the file (its folder is made when missing); EFCreateError when it
  // cannot be written.
  void Flush();

  bool ValueStored(const QString &APath) const;
  QString ReadString(const QString &APath, const QString &ADefault = QString()) const;
  void WriteString(const QString &APath, const QString &AValue);
  // Every key of the section APath (NAME=VALUE lines, file order).
  void ReadValues(const QString &APath, TStrings *AList) const;
  void DeleteSubTree(const QString &APath);

private:
  TJvAppStorageLocation FLocation = flCustom;
  QString FFileName;
  std::unique_ptr<TMemIniFile> FIni;
};
