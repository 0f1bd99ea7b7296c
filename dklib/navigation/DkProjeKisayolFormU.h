#pragma once
// TDkProjeKisayolForm: the shortcut service, one non-visual component that the main form
// makes at start-up (named "DkPKF", the program-wide DkPKF) and binds to the core component
// and the main menu. It keeps the settings its forms share (core component, image list,
// main menu, the images of the close actions and of the shortcut forms' headers, the menu
// item of the user's own menu) and holds the two shortcut-bar forms the main form opens
// (K_KisayolCubugu2F, the classic bar, and K_KisayolCubuguDesk2F, the desktop menu).
// When the menu type is switched, the core component asks it to close those forms
// (IDkKisayolCubuklari).
//
// It opens the per-form shortcut editor for a form's action list (ExecuteKisayolFom) and
// the shortcut settings form of the main menu and the record navigation
// (ExecuteKisayolAyarForm), loads the macros of the menu commands (MakroYukle) and opens
// their definition form (ExecuteMakroTanimForm); its data form K_PKFGenelF keeps the
// offered shortcut texts and the macro table. It builds the user's own menu (BenimMenumYukle).
#include "dklib/core/general/DkGenelU.h"

#include "dklib/navigation/IlkKullanimdaU.h"
#include "platform/vcl/Component.h"

#include <QObject>

class TActionList;
class TForm;
class TImageList;
class TK_AKFKisayolFormF;
class TK_PKFGenelF;
class TK_PKFKisayolF;
class TK_PKFMakroBulF;
class TK_PKFMakroTanimF;
class TMainMenu;
class TMenuItem;

class TDkProjeKisayolFormBase : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TDkProjeKisayolFormBase(TComponent *AOwner = nullptr);
  ~TDkProjeKisayolFormBase() override;
  QString ClassName() const override { return QStringLiteral("TDkProjeKisayolFormBase"); }

  // Stores the six settings (none is owned).
  void SetComponent(TDkGenelCmp *ADkGenel, TImageList *AImageList, int AIconKapatIndex, int AKisayolImageIndex,
                    TMainMenu *AMainMenu, TMenuItem *ABenimMenumItem);

  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  // The images of the service's forms.
  TImageList *ImageList() const { return FImageList; }
  // The program's main menu.
  TMainMenu *MainMenu() const { return FMainMenu; }
  // The menu item under which the user's own menu is built (may be nullptr).
  TMenuItem *BenimMenumItem() const { return FBenimMenumItem; }
  // Image index of the close actions and of the shortcut forms' headers.
  int IconKapatIndex = -1;
  int KisayolImageIndex = -1;
  // The service's data form (shortcut texts, macro table); made at its first use, freed
  // with the service.
  TIlkKullanimda<TK_PKFGenelF> K_PKFGenelF;

private:
  TComponentRef<TDkGenelCmp> FDkGenel{this};
  TComponentRef<TImageList> FImageList{this};
  TComponentRef<TMainMenu> FMainMenu{this};
  TComponentRef<TMenuItem> FBenimMenumItem{this};
};

class TDkProjeKisayolForm : public TDkProjeKisayolFormBase, public IDkKisayolCubuklari {
  Q_OBJECT
public:
  explicit TDkProjeKisayolForm(TComponent *AOwner = nullptr);
  ~TDkProjeKisayolForm() override;
  QString ClassName() const override { return QStringLiteral("TDkProjeKisayolForm"); }

  // The shortcut bar and the desktop menu while the main form has them open (the main form
  // opens them into these fields; nullptr otherwise).
  TForm *K_KisayolCubugu2F = nullptr;
  TForm *K_KisayolCubuguDesk2F = nullptr;
  // The first-generation desktop menu's host (nothing in the program opens it).
  TForm *K_KisayolCubuguDeskF = nullptr;
  // The first shortcut bar and the own-menu editor while someone keeps them open.
  TForm *K_KisayolCubuguF = nullptr;
  TForm *K_BenimMenumF = nullptr;

  // Rebuilds the user's own menu under BenimMenumItem from "MyMenus.Ini" (or the open editor).
  void BenimMenumYukle();
  // The first shortcut bar, when open, selects its last group again (rebuilding its commands).
  void KisayolCubuguMenuYenile();

  // The per-form shortcut editor for the action list, shown modally.
  void ExecuteKisayolFom(TActionList *ActionKS);
  // The shortcut settings form, shown modally.
  void ExecuteKisayolAyarForm();
  // Fills the macro table (the definition form's load, without showing it).
  void MakroYukle();
  // The macro definition form, shown modally.
  void ExecuteMakroTanimForm();
  // The editors while they are shown (nullptr otherwise).
  TK_AKFKisayolFormF *K_KisayolFormF = nullptr;
  TK_PKFKisayolF *K_KisayolF = nullptr;
  TK_PKFMakroTanimF *K_MakroTanimF = nullptr;
  // The macro finder while its creator keeps it open (it clears the field when it goes).
  TK_PKFMakroBulF *K_MakroBulF = nullptr;

  // Closes the shortcut-bar forms held in the fields (each runs its own close rules); a
  // field whose form no longer exists is cleared.
  void KisayolCubuklariniKapat() override;
};
