#!/usr/bin/env python3
"""Writes misafira/frontoffice/DefDesign/TesisGirisGeceleme.xlsx: the statistics workbook
template with the sheets "ÖNYÜZ" and "ARKA YÜZ", laid out for the form's default positions
(captions beside the cells the form fills; the back page's country names in columns 1 and 5,
the counts going into the two cells to their right)."""
import os
import zipfile
from xml.sax.saxutils import escape

def col(n):
    s = ""
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s

def sheet(cells):
    rows = {}
    for (r, c), v in cells.items():
        rows.setdefault(r, {})[c] = v
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>',
           '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>']
    for r in sorted(rows):
        out.append('<row r="%d">' % r)
        for c in sorted(rows[r]):
            out.append('<c r="%s%d" t="inlineStr"><is><t>%s</t></is></c>' % (col(c), r, escape(rows[r][c])))
        out.append('</row>')
    out.append('</sheetData></worksheet>')
    return "".join(out)

front = {(2, 7): "KONAKLAMA TESİSLERİ AYLIK GİRİŞ VE GECELEME FORMU",
         (12, 20): "YIL", (12, 30): "AY",
         (14, 7): "Turizm İşletme Belge Numarası",
         (16, 2): "Tesis Adı", (17, 2): "İl", (18, 2): "İlçe", (19, 2): "Belde", (20, 2): "Köy",
         (21, 2): "Mevki", (22, 2): "Mahalle", (23, 2): "Cadde", (24, 2): "Sokak",
         (16, 20): "Kapı No", (17, 20): "Posta Kodu", (18, 20): "Türü", (19, 20): "Sınıfı",
         (20, 20): "Oda Sayısı", (21, 20): "Yatak Sayısı", (22, 18): "E-Mail", (23, 18): "Telefon",
         (24, 18): "Faks",
         (34, 2): "A) Devamlı açık (12 ay)", (35, 2): "B) Sezonluk açık",
         (36, 2): "Sezonluk başlama tarihi", (37, 2): "Sezonluk bitiş tarihi",
         (38, 2): "Kapalı olduğu aylar",
         (42, 2): "Evet", (42, 10): "Hayır"}
countries = ["ALMANYA", "AMERİKA BİRLEŞİK DEVLETLERİ", "AVUSTURYA", "BELÇİKA", "DANİMARKA",
             "FRANSA", "HOLLANDA", "İNGİLTERE", "İSPANYA", "İSVEÇ", "İSVİÇRE", "İTALYA", "JAPONYA",
             "KANADA", "NORVEÇ", "POLONYA", "RUSYA FEDERASYONU", "TÜRKİYE", "UKRAYNA", "YUNANİSTAN"]
back = {(1, 1): "ÜLKELERE GÖRE GİRİŞ VE GECELEME SAYILARI",
        (3, 1): "YIL : ", (3, 3): "AY", (3, 7): "BELGE NO", (3, 10): "TESİS",
        (5, 1): "ÜLKE", (5, 2): "GİRİŞ", (5, 3): "GECELEME",
        (5, 5): "ÜLKE", (5, 6): "GİRİŞ", (5, 7): "GECELEME",
        (32, 9): "DİĞER ÜLKELER"}
for i, name in enumerate(countries):
    back[(6 + i % 10, 1 if i < 10 else 5)] = name

here = os.path.dirname(os.path.abspath(__file__))
target = os.path.join(here, "..", "misafira", "frontoffice", "DefDesign", "TesisGirisGeceleme.xlsx")
ns = "http://schemas.openxmlformats.org/"
with zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml",
               '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
               '<Types xmlns="%spackage/2006/content-types">'
               '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
               '<Default Extension="xml" ContentType="application/xml"/>'
               '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
               '<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
               '<Override PartName="/xl/worksheets/sheet2.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
               '</Types>' % ns)
    z.writestr("_rels/.rels",
               '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
               '<Relationships xmlns="%spackage/2006/relationships">'
               '<Relationship Id="rId1" Type="%sofficeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
               '</Relationships>' % (ns, ns))
    z.writestr("xl/workbook.xml",
               '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
               '<workbook xmlns="%sspreadsheetml/2006/main" xmlns:r="%sofficeDocument/2006/relationships">'
               '<sheets><sheet name="ÖNYÜZ" sheetId="1" r:id="rId1"/><sheet name="ARKA YÜZ" sheetId="2" r:id="rId2"/></sheets>'
               '</workbook>' % (ns, ns))
    z.writestr("xl/_rels/workbook.xml.rels",
               '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
               '<Relationships xmlns="%spackage/2006/relationships">'
               '<Relationship Id="rId1" Type="%sofficeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>'
               '<Relationship Id="rId2" Type="%sofficeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>'
               '</Relationships>' % (ns, ns, ns))
    z.writestr("xl/worksheets/sheet1.xml", sheet(front))
    z.writestr("xl/worksheets/sheet2.xml", sheet(back))
