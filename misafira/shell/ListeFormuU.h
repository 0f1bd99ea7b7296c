#pragma once
// TListeFormu: the frame of the program's list and report forms. A list form derives from
// it, gives its settings (TListeAyari) to the constructor, adds its filter pages and
// controls and its grid columns in its own constructor, and answers the hooks below.
//
// What the frame makes, with the names the core component and the main form look for:
// - DKFormHeader1 (title) holding ToolBar1 with the tool buttons the form asks for
//   (ToolButtonKartiniAc, ToolButtonCariAc, ToolButtonYazdir, ToolButtonKisayollar,
//   ToolButtonKapat); ToolButtonYazdir drops down the main form's report menu
//   "PopupOzelRapor" when the main form has one (the slot key is <form>_ToolButtonYazdir);
// - the list query (TListeAyari::SorguAdi, "Arama_Q" unless named) on the data module's
//   Ana_DB and its source (KaynakAdi, "Arama_S"); its fields are made once from the
//   columns of the form's base lines (their statement prepared, not run), then the form's
//   calculated fields (HesapliAlanlariEkle) are added;
// - the action list (AksiyonListesiAdi, "ActionList1") with the standard actions Kapat
//   (Esc), Kisayollar (F12, the shortcut editor of the form services), Yazdir (F4),
//   KartiniAc (F8), CariAc (F9, only with TListeAyari::CariAc), FiltreleA (F2), TemizleA
//   (F3) and FiltreCustomize (F7, the filter customisation of the focused filter control);
// - the filter panel PanelFILTRELE on the left: PageControl1 with the form's pages (made
//   by FiltreSayfasi, in that order), the sort page "Sıralama" (TabSIRA, the core's sort
//   frame FR_FilterSort1 with ComboSIRA1..5 and CheckTERS1..5) and the page TabYETKILI
//   "Yetkili" (ComboKAYD, ComboDEGS, DateDEGS1, DateDEGS2); under the pages the buttons
//   BtnFiltrele "Filtrele" and BtnTemizle "Temizle";
// - DKRXDBGrid1, the read-only list grid (double click and Enter open the row's card; with
//   TListeAyari::BaslikSiralar a title click puts its column into the first sort combo and
//   filters again);
//   with TListeAyari::AltToplam the totals grid DKRXDBGrid2 in the group box GroupALT
//   "Alt Toplamlar" under it; the totals grid is coloured by its BTR column
//   ("Borç" $00FEDEDA, "Alacak" $00E8FFCE, other words $00CEF3FF);
// - StatusBar1: panel 0 " Listelenen Kayıt Sayısı", panel 1 the count, and BtnKAYIT_SAYI
//   "?" on the bar.
//
// Its lifecycle: WM_DEFAULTAYARYUKLE (once, after creation) makes the query's fields,
// loads the user's settings (FFormAyarYukle with TListeAyari::AyarTablosu), fills the
// user combos, applies the audit right to the "Yetkili" page and the audit columns and
// clears the filters; the show brings the first page to the front, focuses the first
// filter control (IlkKontrol, else the first page's first control), sets the amount
// formats (TutarAlanlari) and restores the general-search choice (TListeAyari::
// GenelAramaAnahtari, of EditGNLARM); the close saves the settings and that choice, frees
// the form (caFree) and hides the main form's balloon; the form's destructor clears its
// global (as each form does).
//
// Filtering (Filtrele, also F2, the "Filtrele" button and Enter in any filter control):
// 1. the wait indication (then FiltreOncesi); 2. the query closed, its SQL emptied, the base lines
// (TabanSatirlari: the first line is the select list with "FROM <counted table>", as the
// count and the totals replace it, then the further FROM parts and JOINs, then a WHERE line
// with an always true key condition, so that every further condition starts with " AND ");
// 3. the fixed
// conditions (SabitSartlar); 4. one line per filter control holding a value
// (FFormSQLKodAktar); 5. the text so far kept in Arama_QSQL_Text; 6. the ORDER BY line of
// the sort page, when a sort field is chosen; 7. the query opened (SorguyuDuzenle and
// ParametreAta first: the form's last rewrite and its own bound values), then AltToplamAl, which builds its totals from
// Arama_QSQL_Text (never with the sort clause; TopToplamSQL replaces its first line) or adds
// up the listed rows (ListeToplamlari); 8. the
// count when the
// workstation setting PERF_KAYIT_SAYISI is on (and TListeAyari::FiltreSayimi), else panel 1 emptied; 9. the indication
// ended, the grid focused. A failing query or totals query ends the indication and the
// error passes on (the rows shown are those of the failed query: none).
// "Temizle" empties every filter control, then TemizleEk does the form's own resets; the
// rows listed stay. "?" counts the rows of the query's own conditions (Arama_QSQL_Text,
// without the sort clause, which a COUNT cannot carry) with KayitSayisiAl1(SayimTablosu,
// SayimAnahtari): -1 when counting fails.
// KartiniAc and CariAc with no listed row show "Listelenmiş kayıt bulunamadı." on the grid.
#include "dklib/controls/DkFormBaseU.h"

#include <QList>
#include <QString>
#include <QStringList>

class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDataSource;
class TDKFormHeader;
class TDKRXDBGrid;
class TDkAdQuery;
class TDkFiltreComboBox;
class TDkFiltreDateEdit;
class TDkFiltreMultiEdit;
class TField;
class TGroupBox;
class TPageControl;
class TPanel;
class TStatusBar;
class TTabSheet;
class TToolBar;
class TToolButton;
class TWinControl;

struct TListeAyari {
  QString FormAdi;                    // the component name ("F_CariF")
  QString Baslik;                     // the title ("Cari Listesi")
  QString SorguAdi = QStringLiteral("Arama_Q");
  QString KaynakAdi = QStringLiteral("Arama_S");
  QString AksiyonListesiAdi = QStringLiteral("ActionList1");
  QString AyarTablosu;                // table name of the saved settings ("CARI")
  QString SayimTablosu, SayimAnahtari; // the "?" count: table and key column
  bool AltToplam = false;             // the totals grid "Alt Toplamlar"
  QString AltGridAdi = QStringLiteral("DKRXDBGrid2"); // its name
  bool KartiniAc = true;              // "Kartını Aç" (F8) on the tool bar
  bool CariAc = false;                // "Cari Kart Aç" (F9) on the tool bar
  QString CariAcBaslik = QStringLiteral("Cari Kart Aç");
  bool Kisayollar = true;             // "Kısayollar" with F12 (false: no key)
  QString GenelAramaAnahtari;         // workstation key of EditGNLARM's choice ("" none)
  bool BaslikSiralar = false;         // a column title click sorts by it and filters again
  bool FiltreSayimi = true;           // a filter run shows the count (with PERF_KAYIT_SAYISI)
};

class TListeFormu : public TDkFormBaseF {
  Q_OBJECT
public:
  TListeFormu(TComponent *AOwner, const TListeAyari &AAyar);
  ~TListeFormu() override;

  const TListeAyari &Ayar() const { return FAyar; }

  TDKFormHeader *DKFormHeader1 = nullptr;
  TToolBar *ToolBar1 = nullptr;
  TToolButton *ToolButtonYazdir = nullptr;
  TDkAdQuery *Arama_Q = nullptr; // the list query (named by TListeAyari::SorguAdi)
  TDataSource *Arama_S = nullptr;
  TActionList *ActionList1 = nullptr;
  TAction *Kapat = nullptr, *Kisayollar = nullptr, *Yazdir = nullptr, *KartiniAc = nullptr, *CariAc = nullptr,
          *FiltreleA = nullptr, *TemizleA = nullptr, *FiltreCustomize = nullptr;
  TPanel *PanelFILTRELE = nullptr;
  TPageControl *PageControl1 = nullptr;
  TTabSheet *TabSIRA = nullptr, *TabYETKILI = nullptr;
  TDkFiltreComboBox *ComboKAYD = nullptr, *ComboDEGS = nullptr;
  TDkFiltreDateEdit *DateDEGS1 = nullptr, *DateDEGS2 = nullptr;
  TButton *BtnFiltrele = nullptr, *BtnTemizle = nullptr;
  TDKRXDBGrid *DKRXDBGrid1 = nullptr;
  TGroupBox *GroupALT = nullptr;
  TDKRXDBGrid *DKRXDBGrid2 = nullptr; // the totals grid (AltToplam)
  TStatusBar *StatusBar1 = nullptr;
  TButton *BtnKAYIT_SAYI = nullptr;
  TDkFiltreMultiEdit *EditGNLARM = nullptr; // "Genel Arama", when the form makes one

  // The text of the list query after the filter conditions, before the sort clause.
  QString Arama_QSQL_Text;

  // A list without a list query of the frame's kind (a report table of its own) runs its
  // report in its own Filtrele.
  virtual void Filtrele();
  void Temizle();
  void KayitSayisiGoster();
  // No listed row: the balloon on the grid, true.
  bool ListeBos();

  // Building helpers for the forms: a filter page (before "Sıralama"), a caption on a
  // page, a grid column.
  TTabSheet *FiltreSayfasi(const char *AName, const QString &ACaption);
  void Etiket(QWidget *AParent, const QString &ACaption, int ALeft, int ATop, int AWidth = 0);
  void Kolon(TDKRXDBGrid *AGrid, const char *AField, const QString &ACaption, int AWidth);
  // A group box ACaption at ATop on APage with the date range of AField: "Tarihinden" (>=)
  // into AFrom and "Tarihine" (<=) into ATo, the edits named AFromName and AToName.
  TGroupBox *TarihAraligi(QWidget *APage, const char *AGroupName, const QString &ACaption, int ATop,
                          const QString &AField, const char *AFromName, const char *AToName, TDkFiltreDateEdit *&AFrom,
                          TDkFiltreDateEdit *&ATo);
  // The totals query text: Arama_QSQL_Text with its first line replaced by ASelect.
  QString TopToplamSQL(const QString &ASelect) const;
  // The sums of the listed rows' values of AFields (of the list query, NULL counting as 0),
  // added up in the order of the list: the totals of exactly the rows shown, without a
  // second pass of the engine over the list's FROM and WHERE.
  QList<double> ListeToplamlari(const QList<TField *> &AFields) const;
  // The background of a totals row by its balance word.
  static unsigned BakiyeRengi(const QString &ABtr);

protected:
  // The select list with "FROM <counted table>" as the first line, further FROM parts and
  // JOINs, then the WHERE line: a condition of the form's own, or one that always holds and
  // costs the engine nothing ("WHERE 1=1"; a condition on the key, such as BLKODU > 0, walks
  // the key's whole index beside the filter's), so that a narrowing filter costs what its
  // rows cost.
  virtual QStringList TabanSatirlari() const = 0;
  // The form's fixed conditions, each beginning with " AND ".
  virtual QStringList SabitSartlar() const { return {}; }
  // Conditions that take the place of the filter controls' (step 4): true when the form
  // added its own lines to AQuery and the controls are not applied.
  virtual bool KontrollerYerine(TDkAdQuery *) { return false; }
  // The form's own bound values of the list query, set before it opens (also on the count
  // and the totals queries made from its text).
  virtual void ParametreAta(TDkAdQuery *) {}
  // Before the list query is closed (what the form reads from the rows shown).
  virtual void FiltreOncesi() {}
  // The last change of a statement made from the list's text before it opens (the list,
  // the count; the totals call it themselves): as the alias rewrite.
  virtual void SorguyuDuzenle(TDkAdQuery *) {}
  // Calculated fields of the list query (made once, after the data fields).
  virtual void HesapliAlanlariEkle() {}
  virtual void HesapliAlanlar(TDataSet *) {}
  virtual void AltToplamAl() {}
  virtual void TemizleEk() {}
  virtual void KartiniAcExecute() {}
  virtual void CariAcExecute() {}
  // The amount fields that take the program's amount formats when the form is shown.
  virtual QList<TField *> TutarAlanlari() const { return {}; }
  // The filter control focused first.
  virtual QWidget *IlkKontrol() const { return nullptr; }
  // Form-specific steps after the settings are loaded (WM_DEFAULTAYARYUKLE) and when shown.
  virtual void AyarlarYuklendi() {}
  virtual void Gosteriliyor() {}

private:
  void Olustur();
  void AlanlariHazirla();
  void VarsayilanAyarYukle();
  // Switches off the "Yetkili" controls whose audit column the list lacks.
  void YetkiliAlanlariDenetle();
  void FormGosterildi();
  void FormKapandi(TCloseAction &Action);
  TToolButton *AracButonu(const char *AName, TAction *AAction);
  TListeAyari FAyar;
  bool FAlanlarHazir = false;
};
