#pragma once
// TK_PersonelYetkiF: the staff rights editor ("Personel Yetkileri"). The catalogue of every
// right key of the program stands as a tree of check boxes; the administrator picks a staff
// member (never himself) and ticks his rights, which are saved as the key list of his
// PERSONEL_YETKI row (each key followed by CR LF, in catalogue order). Marking a node marks
// its ancestors, unmarking it unmarks everything below it. The editor is modal, opened from
// the menu, or by the staff card and list with the staff member set in SecilenBlKodu and
// "Bul" run before it is shown.
//
// K_PersonelYetkiF holds the editor while it exists.
#include "dklib/controls/DkFormBaseU.h"

#include <QList>
#include <QString>
#include <QStringList>

class QComboBox;
class TAction;
class TActionList;
class TButton;
class TDataSet;
class TDkAdQuery;
class TLabel;
class TMenuItem;
class TPanel;
class TPopupMenu;
class TTreeNode;
class TTreeView;

class TK_PersonelYetkiF : public TDkFormBaseF {
  Q_OBJECT
public:
  explicit TK_PersonelYetkiF(TComponent *AOwner = nullptr);
  ~TK_PersonelYetkiF() override;
  QString ClassName() const override { return QStringLiteral("TK_PersonelYetkiF"); }

  // "SELECT * FROM PERSONEL" and the staff member's rights row (cached updates on Ana_DB).
  TDkAdQuery *Personel_Q = nullptr;
  TDkAdQuery *PersonelYetki_Ds = nullptr;

  TPanel *PanelUst = nullptr;
  QComboBox *ComboPersonel = nullptr; // "Ad Soyad(SICIL_NO)", the item's data the staff key
  TButton *btnBul = nullptr;
  TLabel *LabelBaslik = nullptr; // "<Ad Soyad> adlı kullanıcının"
  TTreeView *TreeYetki = nullptr;
  TPanel *PanelAlt = nullptr;
  TButton *btnKaydet = nullptr; // "Yetkileri Kaydet", shown after a change
  TButton *btnIptal = nullptr;  // "İptal Et", shown after a change
  TButton *btnHizli = nullptr;  // "Hızlı Yetkilendirme (F7)"
  TButton *btnKapat = nullptr;
  // The quick panel, shown in a window of its own.
  TPanel *PanelHizli = nullptr;
  TButton *btnTumVer = nullptr, *btnTumKaldir = nullptr, *btnSilmeVer = nullptr, *btnSilmeKaldir = nullptr,
          *btnEklemeVer = nullptr, *btnEklemeKaldir = nullptr, *btnDuzenlemeVer = nullptr,
          *btnDuzenlemeKaldir = nullptr, *btnGormeVer = nullptr, *btnGormeKaldir = nullptr,
          *btnBaskasindanKopyala = nullptr;
  TPopupMenu *PopupTree = nullptr;
  TMenuItem *BuModuleTamYetkiVer = nullptr, *BuYetkileriKopyala = nullptr, *Yapistir1 = nullptr,
            *TumYetkileriVer = nullptr, *TumYetkileriKaldir = nullptr, *AgaciGenislet = nullptr,
            *AgaciDaralt = nullptr;

  TActionList *ActionList1 = nullptr;
  TAction *Bul = nullptr, *Kaydet = nullptr, *Iptal = nullptr, *Kopyala = nullptr, *Yapistir = nullptr,
          *HizliYetki = nullptr, *Kapat = nullptr;

  // The copied rights (empty: nothing copied).
  QString YetkiCopy;
  // The names whose agenda the staff member may see.
  QStringList AjandaListesi;

  // The catalogue's keys in tree order, and the node of a key (nullptr: none).
  QStringList Anahtarlar() const;
  TTreeNode *Dugum(const QString &AKey) const;
  bool Isaretli(const QString &AKey) const;
  // The marked keys in tree order, each followed by CR LF.
  QString IsaretleriTopla() const;

  // "Bul": the staff member of SecilenBlKodu (the search dialog when it is below 1).
  void BulExecute();
  void KaydetExecute();
  void IptalExecute();
  // Marks or unmarks every node whose key holds AParca (every node for an empty one).
  void TopluIsaretle(const QString &AParca, bool AIsaretle);
  void BaskasindanKopyala();

  void FormShow(TObject *Sender);
  void FormCloseQuery(TObject *Sender, bool &CanClose);

private:
  struct TDugum {
    QString Anahtar;
    TTreeNode *Node = nullptr;
  };
  void KatalogOlustur();
  void PersonelYukle();
  void ListeyiAgacaKoy(const QString &AListe, bool AKullanici);
  void Isaretle(TTreeNode *ANode, bool AIsaretle);
  void DegisiklikGoster(bool AGoster);
  qlonglong SeciliPersonel() const;
  QList<TDugum> FDugumler;
  int FYukleme = 0; // changes while loading do not show the save buttons
  bool FBos = false; // no staff member to edit
};

extern TK_PersonelYetkiF *K_PersonelYetkiF;
