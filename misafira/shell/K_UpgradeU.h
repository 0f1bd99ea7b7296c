#pragma once
// TK_UpgradeF ("Konukar Upgrade"): the transfer from the previous generation of the hotel
// program. The contents of every table that the old hotel database (DATA.FDB) and this
// program's hotel database both have are replaced by the old rows, staff passwords are
// converted to the digest this program keeps, each table's number generator is set to the
// highest copied key; then the file database's DOSYA rows follow.
//
// Table names come from the old file: only names that are user tables of both databases
// are accepted, and they reach the statements as quoted identifiers. Each table is emptied
// and copied in one transaction of its own, so a table that fails keeps its earlier rows.
//
// K_UpgradeF holds the open form (nullptr once it is closed).
#include "platform/ui/Forms.h"

#include <QString>
#include <QStringList>

#include <memory>

class QProgressBar;
class TADConnection;
class TButton;
class TCheckBox;
class TDKFormHeader;
class TEdit;
class TLabel;
class TMemo;

class TK_UpgradeF : public TForm {
  Q_OBJECT
public:
  explicit TK_UpgradeF(TComponent *AOwner = nullptr);
  ~TK_UpgradeF() override;
  QString ClassName() const override { return QStringLiteral("TK_UpgradeF"); }

  TDKFormHeader *DkFormHeader1 = nullptr;
  TEdit *EditDizin = nullptr;        // "Konukar Verilerinin Bulunduğu Dizin"
  TLabel *LabelKaynak = nullptr;     // "Kaynak Veri Tabanı"
  TLabel *LabelHedef = nullptr;      // "Hedef Veri Tabanı"
  QProgressBar *Gauge1 = nullptr;
  TLabel *LabelDurum = nullptr;      // the status text
  TCheckBox *CheckOnay = nullptr;    // "Bilgilendirmedeki tüm işlemleri ve kontrollerimi yaptım"
  TMemo *MemoBilgi = nullptr;        // the instructions
  TButton *btnBasla = nullptr;       // "Upgrade İşlemine Başla"
  TButton *btnKapat = nullptr;       // "Kapat" (Esc)

  void BaslaClick();

  // The generator that numbers a table's keys: <table>_GEN, or the name of the six tables
  // whose generator is named otherwise.
  static QString GeneratorAdi(const QString &ATablo);

private:
  // The old database on the settings of AYeni, file AYol; nullptr when it does not open
  // (the error is shown).
  std::unique_ptr<TADConnection> EskiBaglanti(TADConnection *AYeni, const QString &AYol);
  // Replaces the rows of ATablo on AYeni by those of AEski (one transaction); the number of
  // rows copied.
  int TabloAktar(TADConnection *AEski, TADConnection *AYeni, const QString &ATablo, bool &APersonelSifresiYok);
  // Sets the table's generator to its highest key.
  void GeneratorAyarla(TADConnection *AYeni, const QString &ATablo, const QString &AGenerator);
  // The user tables of a database (no views, no system tables), by name.
  static QStringList Tablolar(TADConnection *AConnection);
  bool FCalisiyor = false;
};

extern TK_UpgradeF *K_UpgradeF;
