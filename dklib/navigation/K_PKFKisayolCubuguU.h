#pragma once
// The first shortcut bar ("Kısayol Çubuğu"): an MDI child without a title bar that shows the
// main menu as two menu pages (groups on the left, the commands of the chosen group on the
// right) under a speed bar with one button per command, a section per top-level menu. The
// bar's layout and its lock outlive the form in its placement storage.
#include "platform/ui/Forms.h"

class TDKAnaMenu2007;
class TDKFormHeader;
class TDkProjeKisayolForm;
class TDkSpeedBar;
class TDkSplitter;
class TImageList;
class TJvFormStorage;
class TMainMenu;
class TMenuItem;
class TPopupMenu;

class TK_PKFKisayolCubuguF : public TForm {
  Q_OBJECT
public:
  explicit TK_PKFKisayolCubuguF(TComponent *AOwner = nullptr);
  ~TK_PKFKisayolCubuguF() override;
  QString ClassName() const override { return QStringLiteral("TK_PKFKisayolCubuguF"); }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TDkSpeedBar *SpeedBar1 = nullptr;
  TPopupMenu *PopupMenu1 = nullptr;
  TMenuItem *Duzenle1 = nullptr, *N1 = nullptr, *Kilitle1 = nullptr;
  TDKAnaMenu2007 *DKAnaMenu20072 = nullptr; // groups
  TDkSplitter *Splitter1 = nullptr;
  TDKAnaMenu2007 *DKAnaMenu20071 = nullptr; // commands
  TJvFormStorage *FormStorage1 = nullptr;
  TComponentRef<TDkProjeKisayolForm> DkPKF1{this};

  // The speed bar's images; both pages get the core component.
  void SetComponent(TImageList *AImageList);
  // Fills the speed bar from the menu (a section per visible top-level menu).
  void SpeedBarAktar(TMainMenu *AMMenu);
  // Fills the group page (SelectAgain: the last group is chosen again).
  void AnaTreeViewOlustur(bool ASelectAgain);
  // The last chosen group again (its commands rebuilt).
  void GrupYenile();
  // The lock of the layout ("Kilitle").
  void KilitUygula();
  // The item among the default buttons that opens the maker's web site.
  static QString WebSitesiBasligi() { return QStringLiteral("Web Sitemiz"); }

protected:
  void WndProc(TMessage &Message) override;

private:
  void FormCreate();
  void Duzenle();
  void GrupSecildi(TMenuItem *AGrup);
};
