#pragma once
// TDkServerSettings: the custom settings the maker's statistics service keeps for a
// program. Execute posts the main program code to the service's custom-settings address
// and, when the reply is not blank, stores it as the settings file "ServerSettings.ini"
// in the "Ini" folder of the data folder (one NAME=VALUE line per setting); a blank
// reply, also that of a failed request or of a build without a statistics host, keeps
// the file as it is.
#include "platform/vcl/Component.h"

#include <QString>

#include <memory>

class TDkGenelCmp;
class TStringList;

class TDkServerSettings : public TComponent {
public:
  explicit TDkServerSettings(TComponent *AOwner = nullptr);
  ~TDkServerSettings() override;
  QString ClassName() const override { return QStringLiteral("TDkServerSettings"); }

  // Binds the core component; sets the settings file when none is set.
  void SetComponent(TDkGenelCmp *DkGenelCmp);
  // The request; returns the reply.
  QString Execute();

  QString AnaPrgKodu;
  QString IniFileName;
  // The service's address (empty: nothing is asked).
  QString Adres;
  TStringList *SonucList() const { return FSonucList.get(); }

private:
  TDkGenelCmp *FDkGenelCmp = nullptr;
  std::unique_ptr<TStringList> FSonucList;
};
