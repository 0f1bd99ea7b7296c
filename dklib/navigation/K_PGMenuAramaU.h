#pragma once
// The menu search: a pop-up panel with a search box that finds main-menu commands by part
// of their caption or by their initials. TGenelArama is the entry point; its form
// TK_PGMenuAramaF is made once for the whole run (owned by the application) and carries
// the panel; TAramaItem is the data behind every group and result of the list.
//
// AramaKisayolOlustur prepares the search: it makes the form when there is none yet and
// keeps the core component and the host's three events; the search box shows its settings
// button only when a settings event is given (the button runs it with the form as sender).
// Opening the search under a button, the search itself and the result list are not part
// of this unit yet: nothing is shown.
#include "platform/ui/Forms.h"
#include "platform/vcl/Component.h"

#include <QObject>
#include <QPointer>

#include <functional>

class TDkGenelCmp;
class TK_PGMenuAramaF;
class TMainMenu;
class TPanel;
class TStringList;
class TTimer;
class TsComboEdit;

namespace K_PGMenuAramaU {
// A result or a group of the result list.
enum TItemType { ITItem, ITGroup };
} // namespace K_PGMenuAramaU

class TAramaItem : public TComponent {
public:
  explicit TAramaItem(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TAramaItem"); }
  K_PGMenuAramaU::TItemType ItemType = K_PGMenuAramaU::ITItem;
  // A group's key; a result's kind ("MENU" for a menu command, else the host's key).
  QString Prefix;
  // A result's group key.
  QString GrupPrefix;
  // A menu result's menu item, else what the host gave (not owned).
  TObject *Data = nullptr;
};

// After every search, with the search text: the host fills its own groups.
using TAfterItemArama = std::function<void(const QString &AArama, TK_PGMenuAramaF *ASender)>;
// One of the host's results was chosen.
using TItemExecute = std::function<void(TAramaItem *ASender)>;

class TK_PGMenuAramaF : public TForm {
  Q_OBJECT
public:
  explicit TK_PGMenuAramaF(TComponent *AOwner = nullptr);
  ~TK_PGMenuAramaF() override;
  QString ClassName() const override { return QStringLiteral("TK_PGMenuAramaF"); }

  TPanel *PanelMenuArama = nullptr;
  TsComboEdit *EditGenelMenuArama = nullptr;
  TTimer *Timer1 = nullptr;

  // The menu searched.
  TMainMenu *FMainMenu = nullptr;
  // The search text upper-cased, without blanks.
  QString EdiTextUP;
  TNotifyEvent FAyarlarNot;
  TAfterItemArama FAfterItemArama;
  TItemExecute FItemExecute;
  // The host's extra groups, one line each: key=caption.
  TStringList *FGrupList = nullptr;
  // Changes of the search text start a search.
  bool AramaEnabled = true;
  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  void SetDkGenel(TDkGenelCmp *AValue);

private:
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};

class TGenelArama {
public:
  // Makes the search form once and keeps the core component and the three events (each
  // may be empty).
  static void AramaKisayolOlustur(TDkGenelCmp *ADkGenel, TAfterItemArama AAfterItemArama = {},
                                  TItemExecute AItemExecute = {}, TNotifyEvent AAyarlarEvent = {});
  // The search form of the run (nullptr before the first AramaKisayolOlustur, or after it
  // was freed).
  static TK_PGMenuAramaF *Form();
};
