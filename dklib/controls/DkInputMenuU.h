#pragma once
// The program's own right-click menu of the edit boxes of the forms shown through the
// open-form routine: undo, cut, copy, paste, delete, select all and "Görünüm Ayarı", where
// the user gives one edit box its own background colour and font. The looks are kept per
// user, form class and control name in <IniDizini>InputStyle.ini.
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"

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

  // Shows the appearance panel for the noted edit (set by the program; empty: nothing).
  std::function<void(TF_CCMenuF *AMenuForm)> OnAppearance;

private:
  QPointer<QWidget> FEditWidget;
  TControl *FEdit = nullptr;
  QString FSectionName;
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
