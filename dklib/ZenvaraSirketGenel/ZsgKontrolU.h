#pragma once
// The controls the company sign-in forms build alike: a caption, an edit, a check box, a
// button, a drop-down list and the read-only company grid (one row selected, columns by field).
#include <QRect>
#include <QString>

#include <initializer_list>

class QWidget;
class TButton;
class TCheckBox;
class TComboBox;
class TComponent;
class TDataSource;
class TDBGrid;
class TEdit;
class TLabel;

namespace ZsgKontrol {

TLabel *Etiket(TComponent *AOwner, QWidget *AParent, const char *AName, const QString &ACaption, int ALeft, int ATop);
TEdit *Kutu(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth);
TCheckBox *Onay(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth);
TButton *Dugme(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth,
               int AHeight = 27);
// A list the user picks from (no typing).
TComboBox *Secim(TComponent *AOwner, QWidget *AParent, const char *AName, int ALeft, int ATop, int AWidth);

struct TSutun {
  const char *Alan;
  const char *Baslik; // UTF-8
  int Genislik;
};
// "DBGrid1" on ASource: read-only, whole rows selected, the columns in order.
TDBGrid *SirketIzgarasi(TComponent *AOwner, QWidget *AParent, TDataSource *ASource, const QRect &ABounds,
                        std::initializer_list<TSutun> ASutunlar);

} // namespace ZsgKontrol
