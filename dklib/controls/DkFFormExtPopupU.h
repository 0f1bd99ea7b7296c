#pragma once
// TDkFFormExtPopup: the saved filter criteria of the list forms. The open-form routine puts
// a "Filtreleme Seçenekleri" button on the status bar of a list form and hangs this
// component's popup menu on it; pressing the button (or Ctrl+G) opens the menu under it.
//
// The menu (captions translated when it opens):
//   "Filtreleme Kriterlerini Kaydet"  "Yeni Kriter", "Varsayılan Ayarla", a line, then one
//                                     item per saved criterion of the form (checked: the
//                                     form's default); an item saves over its criterion
//   "Filtreleme Kriteri Yükle"        one item per criterion (enabled with one at least)
//   "Filtreleme Kriteri Sil"          one item per criterion (enabled with one at least)
//   "Bilgi"                           the explanation, handed to BilgiItemOnClick
//   "Filtre Formunda Kullanılan SQL ler"  the form's queries, handed to GetSQLItemOnClick
// A criterion item shows the criterion's name and has its section as hint.
//
// The criteria lie in IniDizini + "FFormKriter_" + user name + ".ini", one section per
// criterion: form class name + the form's published "FormPrefix" + "|" + name; its keys
// are the filter controls' values and "DefaultChecked" (1 for the form's default). The
// general component writes and reads the values (FFormPopupKriteriKaydet,
// FFormPopupKriteriYukle). SetComponent must run after sign-in; the user name is read
// through the reference given, so a later sign-in is seen.
#include "platform/ui/Menus.h"
#include "platform/vcl/Component.h"

#include <QObject>

#include <functional>

class QWidget;
class TDkGenelCmp;

// The explanation and the query texts for the main form's message form.
using TDkBilgiItemEvent = std::function<void(TObject *Sender, const QString &BilgiMesaj)>;
using TDkGetSQLItemEvent = std::function<void(TObject *Sender, const QString &SQLStr)>;

class TDkFFormExtPopup : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TDkFFormExtPopup(TComponent *AOwner = nullptr);
  ~TDkFFormExtPopup() override;
  QString ClassName() const override { return QStringLiteral("TDkFFormExtPopup"); }
  TPopupMenu *PopupMenu() const { return FPopupMenu; }
  // Opens the menu below AButton's left edge (returns at once).
  void PopupUnder(QWidget *AButton);

  // The general component and the signed-in user's name (read when used).
  void SetComponent(TDkGenelCmp *ADkGenel, const QString *ALoginUserName);
  TDkGenelCmp *DkGenel() const;

  // The criteria file of the signed-in user.
  QString KriterDosyasi() const;
  // The section prefix of a form's criteria: class name + FormPrefix + "|".
  static QString FormSectionPrefix(TComponent *AForm);
  // The explanation shown by "Bilgi".
  QString GetBilgiMesaj() const;
  // Loads every criterion of the form marked as default, in file order.
  void SetDefaultFormValue(TComponent *aForm);
  // The query texts "Filtre Formunda Kullanılan SQL ler" hands over.
  static QString FormSQLMetni(TComponent *AForm);
  // Fills the menu for the form (what opening the menu does).
  void MenuHazirla(TComponent *AForm);

  // The items (for the form that opened the menu last).
  TMenuItem *FKriterKaydet, *FYeniKriter, *FVarsayilanAyarla, *FKriteriYukle, *FKriteriSil, *FPopupBilgi,
      *FSQLGoster;

  TDkBilgiItemEvent BilgiItemOnClick;
  TDkGetSQLItemEvent GetSQLItemOnClick;

private:
  void ItemKaydetClick(TMenuItem *AItem);
  void ItemYukleClick(TMenuItem *AItem);
  void ItemSilClick(TMenuItem *AItem);
  void VarsayilanAyarlaClick();
  // A hidden criterion item of the branch reused, or a new one.
  TMenuItem *CriterionItem(TMenuItem *ABranch, int AFirst, std::function<void(TMenuItem *)> AClick);
  // The criteria of the form in file order: section and whether it is the default.
  QList<std::pair<QString, bool>> Criteria(TComponent *AForm) const;
  TComponent *MenuForm() const;

  TPopupMenu *FPopupMenu;
  TComponentRef<TDkGenelCmp> FDkGenel{this};
  const QString *FLoginUserName = nullptr;
  TComponentRef<TComponent> FForm{this};
};
