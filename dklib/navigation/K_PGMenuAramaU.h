#pragma once
// The menu search: a pop-up panel with a search box that finds main-menu commands by part
// of their caption or by their initials. TGenelArama is the entry point; its form
// TK_PGMenuAramaF is made once for the whole run (owned by the application) and carries
// the panel; TAramaItem is the data behind every group and result of the list.
//
// AramaKisayolOlustur prepares the search: it makes the form when there is none yet and
// keeps the core component and the host's three events; the search box shows its settings
// button only when a settings event is given (the button runs it with the form as sender).
// Execute drops the panel down under a control: typing searches the main menu (a caption
// containing the text without blanks, from three characters on, or initials containing
// it; the first ten visible commands with a click handler, in menu order) after a short
// pause, the host may add results of its own groups (ItemEkle from its after-search
// event), and a chosen result runs once the panel has closed (WM_MENUCALISTIR).
#include "platform/ui/Forms.h"
#include "platform/vcl/Component.h"

#include <QObject>
#include <QPointer>

#include <functional>

class TControl;
class TDkGenelCmp;
class TDkPopup;
class TEasyListview;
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
  TEasyListview *EList = nullptr;
  TDkPopup *DkPopup1 = nullptr;
  TTimer *Timer1 = nullptr;

  // A result of the group AGrupPrefix (the last group of that key); the entry's index in
  // the list of that search, -1 when no group has that key.
  int ItemEkle(const QString &ACaption, const QString &APrefix, const QString &AGrupPrefix, int AImageIndex,
               TObject *AData);
  // Runs the search for EdiTextUP now.
  void Ara();
  // The result behind an entry of the list (nullptr for none).
  TAramaItem *EntryItem(int AIndex) const;
  // The results of the last search, in the list's order: their captions.
  QStringList ResultCaptions() const;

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

  // The window messages: WM_MENUCALISTIR runs the selected result, 13312 selects one.
  static constexpr UINT WM_MENUCALISTIR = 9216;
  static constexpr UINT WM_MENUSEC = 13312;

protected:
  void WndProc(TMessage &Message) override;
  bool eventFilter(QObject *AObject, QEvent *AEvent) override;

private:
  struct TGrup {
    QString Key;
    QString Caption;
    TAramaItem *Item = nullptr;
    QList<std::pair<QString, TAramaItem *>> Results;
  };
  void MenuAra();
  void ListeyiKur();
  void AramaDegisti();
  void Calistir();
  QList<TGrup> FGruplar;
  QList<TAramaItem *> FEntries;
  TComponentRef<TDkGenelCmp> FDkGenel{this};
};

class TGenelArama {
public:
  // Makes the search form once and keeps the core component and the three events (each
  // may be empty).
  static void AramaKisayolOlustur(TDkGenelCmp *ADkGenel, TAfterItemArama AAfterItemArama = {},
                                  TItemExecute AItemExecute = {}, TNotifyEvent AAyarlarEvent = {});
  // Opens the search under AButton (under its parent when that is a control within a form)
  // over the menu, with the host's extra groups (keys and captions read in parallel).
  static void Execute(TControl *AButton, TMainMenu *AMainMenu, const QStringList &AGrupKeys = {},
                      const QStringList &AGrupCaptions = {});
  // The search form of the run (nullptr before the first AramaKisayolOlustur, or after it
  // was freed).
  static TK_PGMenuAramaF *Form();
};
