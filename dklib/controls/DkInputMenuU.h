#pragma once
// The program's own right-click menu of the edit boxes of the forms shown through the
// open-form routine: undo, cut, copy, paste, delete, select all and "Görünüm Ayarı", where
// the user gives one edit box its own background colour and font. The looks are kept per
// user, form class and control name in <IniDizini>InputStyle.ini.
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

class TButton;
class TPanel;

#include <QColor>
#include <QFont>
#include <QPointer>

#include <memory>

class TMemIniFile;

// The shared menu form (never shown itself).
class TF_CCMenuF : public TForm {
  Q_OBJECT
public:
  explicit TF_CCMenuF(TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TF_CCMenuF"); }

  TPopupMenu *CustomPopupMenu = nullptr;
  TMenuItem *MenuGeriAl = nullptr;
  TMenuItem *MenuKes = nullptr;
  TMenuItem *MenuKopyala = nullptr;
  TMenuItem *MenuYapistir = nullptr;
  TMenuItem *MenuSil = nullptr;
  TMenuItem *MenuTumunuSec = nullptr;
  TMenuItem *MenuGorunumAyari = nullptr;

  // The edit the menu was last opened on (nullptr when gone) and its section name.
  TControl *Edit() const;
  QString SectionName() const { return FSectionName; }

  // The menu opened on AEdit: captions translated again from their design texts, the edit
  // and its section noted.
  void MenuPopup(TControl *AEdit);
  // "Tamam" of the appearance panel: writes and applies the look unless it equals the
  // edit's current one (then nothing is written); true when written.
  bool ApplyLook(const QColor &AColor, const QFont &AFont);
  // "Varsayılan Görünümü Yükle": erases the edit's section, saves the file and tells the
  // user to open the form again.
  void LoadDefaultLook();

  // The appearance panel: "Arka Plan Rengi" (colour picker), "Yazı Görünümü" (font
  // dialog), "Varsayılan Görünümü Yükle", "Tamam" (modal result 1) and "İptal" (2).
  TPanel *PanelFontStyle = nullptr;
  TButton *BtnRenk = nullptr;
  TButton *BtnFont = nullptr;
  TButton *BtnVarsayilan = nullptr;
  TButton *BtnTamam = nullptr;
  TButton *BtnIptal = nullptr;
  // The choices of the picker and the font dialog (taken from the edit when the menu opens).
  QColor PickedColor;
  QFont PickedFont;
  // "Görünüm Ayarı": shows the panel in a modal window titled "Görünüm Ayarı"; on "Tamam"
  // ApplyLook with the choices. The answer is the window's modal result.
  int ShowAppearance();
  // Replaces ShowAppearance (set by a program with its own panel routine).
  std::function<void(TF_CCMenuF *AMenuForm)> OnAppearance;

private:
  QPointer<QWidget> FEditWidget;
  TControl *FEdit = nullptr;
  QString FSectionName;
  TForm *FPanelHost = nullptr;
};

// Program-wide operations only (no instances).
class TCustomContextMenu {
public:
  TCustomContextMenu() = delete;
  // Needs the program's general component (else false). With the menu form present the
  // settings are reloaded and the answer is false; else the form is made, the settings
  // loaded and the answer is true.
  static bool Initalize();
  static void Finalize();
  // Gives the edit boxes owned by AComponent that have no menu of their own the shared
  // menu and their stored look.
  static void AddComponentContextMenu(TComponent *AComponent);
  // Applies the stored look to one edit box.
  static void LoadCompStyle(TControl *ACustomEdit);

  static TF_CCMenuF *MenuForm();
  static TMemIniFile *Settings();
  static bool Enabled();
  // The section of an edit: its owner's class name, "_", its name.
  static QString SectionOf(TControl *AEdit);
  // An edit box: a one-line edit or a memo (combo boxes are not).
  static bool IsEditBox(TComponent *AComponent);
};

// Fills the general component's input context menu steps (start and end).
void RegisterInputContextMenuHooks();
