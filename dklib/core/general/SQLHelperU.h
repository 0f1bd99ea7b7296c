#pragma once
// TSQLHelper collects column names with their values and field kinds and writes them as
// one INSERT or UPDATE statement, each value as the literal its kind needs in the
// current dialect (through the general component's literal builders). The caller runs
// the statement.
//
//   gDkSQLHelper->Add(TFieldClass::TIntegerField, "ID", 5, false);
//   gDkSQLHelper->Add(TFieldClass::TStringField, "AD", Name, true);
//   gDkSQLHelper->Add(TFieldClass::TFloatField, "TUTAR", Amount, "0");   // default text
//   QString Sql = gDkSQLHelper->GetInsertSQL("MUSTERI");
//
// A quoted string is written through SQLLiteralText (DkTranslateSQL.h), so that the
// run-time SQL translation leaves the stored text as given ("A#003B'x" stays so).
// A string item added with AddQuoted false is written as it stands, so that an SQL
// expression such as "GEN_ID(EFATURA_LOG_GEN, 1)" can be given as a value; never pass
// outside input that way.
#include "dklib/core/general/DkGenelU.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Component.h"

#include <QString>
#include <concepts>
#include <memory>
#include <type_traits>
#include <vector>

// The failure of a value that cannot be written ("Not Assigned Value in SQLHelper.").
RTL_DECLARE_EXCEPTION(EDkAssertionFailed, Exception)

// One column of the statement.
struct RSQLHelper {
  DkGenel::TFieldClass FieldClass = DkGenel::TFieldClass::None;
  QString FieldName;
  Variant FieldValue;
  bool AddQuoted = true;
  // Text written for a missing value; unassigned means "NULL".
  Variant DefaultValue;
};

class TSQLHelper : public TComponent {
public:
  explicit TSQLHelper(TComponent *AOwner = nullptr);
  ~TSQLHelper() override;
  QString ClassName() const override { return QStringLiteral("TSQLHelper"); }

  // The general component whose dialect and literal builders are used (gDkGenelCmp
  // when none is set).
  TDkGenelCmp *DkGenel() const { return FDkGenel; }
  void SetDkGenel(TDkGenelCmp *AValue);

  // Appends an item with an unassigned default.
  void Add(DkGenel::TFieldClass FieldClass, const QString &FieldName, const Variant &FieldValue,
           bool AddQuoted = true);
  // Appends an item with AddQuoted true and the given default.
  void Add(DkGenel::TFieldClass FieldClass, const QString &FieldName, const Variant &FieldValue,
           const Variant &DefaultValue);
  // A default given as a text or number goes to the default, never to AddQuoted.
  template <class T>
    requires(!std::same_as<std::decay_t<T>, bool> && !std::same_as<std::decay_t<T>, Variant>)
  void Add(DkGenel::TFieldClass FieldClass, const QString &FieldName, const Variant &FieldValue, T &&DefaultValue) {
    Add(FieldClass, FieldName, FieldValue, Variant(std::forward<T>(DefaultValue)));
  }
  // The same with the field class given by its class name ("TIntegerField").
  void StrToAdd1(const QString &FieldClass, const QString &FieldName, const Variant &FieldValue,
                 bool AddQuoted = true);
  void StrToAdd2(const QString &FieldClass, const QString &FieldName, const Variant &FieldValue,
                 const Variant &DefaultValue);
  // Sets the value of the first item of that name (case-blind); nothing happens when
  // there is none. Returns the helper so that calls can be chained.
  TSQLHelper *ChangeValue(const QString &AFieldName, const Variant &AValue);
  // Disposes all items.
  void Clear();

  // "INSERT INTO T (A,B) VALUES(1,'x')"; "" without items.
  QString GetInsertSQL(const QString &TableName, bool ClearList = true);
  // "UPDATE T SET A=1,B='x' WHERE ..."; refuses a blank WHERE clause ("Şart cümleciği
  // belirtilmemiş."); "" without items.
  QString GetUpdateSQL(const QString &TableName, const QString &WhereClause, bool ClearList = true);

  int Count() const { return int(FPList.size()); }
  const RSQLHelper &Items(int AIndex) const { return *FPList.at(size_t(AIndex)); }
  // The literal of one item as the statements write it.
  QString ValueText(const RSQLHelper &AItem);

  // The item last handled.
  RSQLHelper *NHelper = nullptr;

private:
  TDkGenelCmp *Genel() const;
  TComponentRef<TDkGenelCmp> FDkGenel{this};
  std::vector<std::unique_ptr<RSQLHelper>> FPList;
};

// The program-wide instance (made by the main form).
extern TSQLHelper *gDkSQLHelper;
