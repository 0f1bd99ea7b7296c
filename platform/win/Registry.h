#pragma once
// The Windows registry as the program uses it, kept in one INI file in the user's
// configuration folder ($XDG_CONFIG_HOME/Misafira/Registry.ini, else
// ~/.config/Misafira/Registry.ini). A key is a section named by its root and path
// ("HKEY_LOCAL_MACHINE\SOFTWARE\..."), its values are the section's entries; names are
// compared without regard to case, as in the registry. A key exists when its section
// does or when a key below it does.
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TObject.h"

#include <QString>
#include <QStringList>

#include <memory>

class TMemIniFile;

RTL_DECLARE_EXCEPTION(ERegistryException, Exception)

enum class HKEY {
  HKEY_CLASSES_ROOT,
  HKEY_CURRENT_USER,
  HKEY_LOCAL_MACHINE,
  HKEY_USERS,
  HKEY_CURRENT_CONFIG
};
constexpr HKEY HKEY_CLASSES_ROOT = HKEY::HKEY_CLASSES_ROOT;
constexpr HKEY HKEY_CURRENT_USER = HKEY::HKEY_CURRENT_USER;
constexpr HKEY HKEY_LOCAL_MACHINE = HKEY::HKEY_LOCAL_MACHINE;
constexpr HKEY HKEY_USERS = HKEY::HKEY_USERS;
constexpr HKEY HKEY_CURRENT_CONFIG = HKEY::HKEY_CURRENT_CONFIG;

// The file that holds the registry. SetRegistryFileName points it elsewhere (an empty
// name goes back to the user's configuration folder).
QString RegistryFileName();
void SetRegistryFileName(const QString &AFileName);

class TRegistry : public TObject {
public:
  TRegistry();
  ~TRegistry() override;
  QString ClassName() const override { return QStringLiteral("TRegistry"); }

  HKEY RootKey = HKEY_CURRENT_USER;

  // Opens AKey (relative to the open key when it does not start with "\", else to the
  // root); with ACanCreate a missing key is made. False when it does not exist.
  bool OpenKey(const QString &AKey, bool ACanCreate);
  bool OpenKeyReadOnly(const QString &AKey);
  // Writes pending changes and closes the key.
  void CloseKey();
  QString CurrentPath() const { return FCurrentPath; }

  bool KeyExists(const QString &AKey);
  bool ValueExists(const QString &AName);
  // "" when the value does not exist.
  QString ReadString(const QString &AName);
  // Raises ERegistryException on a read-only key or when no key is open.
  void WriteString(const QString &AName, const QString &AValue);
  bool DeleteValue(const QString &AName);
  bool DeleteKey(const QString &AKey);
  void GetValueNames(QStringList &ANames);
  void GetKeyNames(QStringList &ANames);

private:
  QString Section(const QString &APath) const;
  QString Resolve(const QString &AKey) const;
  void Load();
  void Save();

  std::unique_ptr<TMemIniFile> FIni;
  QString FCurrentPath;
  bool FOpen = false;
  bool FReadOnly = false;
  bool FChanged = false;
};

QString RootKeyName(HKEY ARoot);
