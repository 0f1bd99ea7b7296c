#pragma once
// TDatabaseEditorF ("Database Editörü"): binds a report control to a data set and field of
// the report component's field catalogue. Table mode shows the module groups and their
// data sets; field mode the fields of the chosen data set. "&Tamam" (Enter in the search
// edit, a double click on a data set or field) gives FGrup, FTable and FField; "Database
// Bilgilerini &Temizle" gives them empty; both set FOK.
//
// A catalogue line: "group key(s)|module caption|data set key(s)|data set caption|field
// name|field caption" ("//" lines and blank lines skipped). Comma-separated group and data
// set keys pair up by position: the field is added once per pair.
#include "platform/ui/Forms.h"

#include <QList>
#include <QPair>
#include <QStringList>

#include <functional>

class QLineEdit;
class QTreeWidget;
class TDizaynAnaF;

struct TDzCatalogueRow {
  QString GrupOrg, GrupText, TableOrg, TableText, FieldOrg, FieldText;
};

// The catalogue tables of the designer (every value at most 50 characters).
struct TDzCatalogue {
  // One row per field and group/data-set pair.
  QList<TDzCatalogueRow> RxT;
  // One row per group key (key, caption), sorted by caption.
  QList<QPair<QString, QString>> RxGrup;

  bool IsEmpty() const { return RxT.isEmpty(); }
  // Reads the catalogue lines; ATranslate translates the captions.
  void Load(const QStringList &AFieldList, const std::function<QString(const QString &)> &ATranslate);
  void AddCatalogueField(const QString &AGrup, const QString &AGrupText, const QString &ATable,
                         const QString &ATableText, const QString &AField, const QString &AFieldText,
                         const std::function<QString(const QString &)> &ATranslate);
  // The data sets of a group and the fields of a group's data set, sorted by caption.
  QList<QPair<QString, QString>> Tables(const QString &AGrup) const;
  QList<QPair<QString, QString>> Fields(const QString &AGrup, const QString &ATable) const;
};

// A row passes the search when the Turkish upper case of one of its texts holds the upper
// case of the search text.
bool DzCatalogueMatch(const QStringList &ATexts, const QString &ASearch);

class TDatabaseEditorF : public TForm {
  Q_OBJECT
public:
  TDatabaseEditorF(TDizaynAnaF *ADesigner, bool AFieldMode, TComponent *AOwner = nullptr);
  QString ClassName() const override { return QStringLiteral("TDatabaseEditorF"); }

  QString FGrup, FTable, FField;
  bool FOK = false;
  QStringList FieldList;

  QTreeWidget *DBGrid1, *DBGrid2, *DBGrid3;
  QLineEdit *Edit1;

protected:
  void DoShow() override;

private:
  TDizaynAnaF *FDesigner;
  TDzCatalogue FOwnCatalogue;
  bool FFieldMode;
  TDzCatalogue *Catalogue();
  void RxGrupAfterScroll();
  void RxTableAfterScroll();
  void ApplyFilter();
  void Accept();
};
