<[MISAFIRADB]>
/* Stored procedures, functions and triggers of the hotel database.
   Loaded after the update blocks; the collation is written as PXW_TURK and stands
   for the database collation. */
CREATE OR ALTER EXCEPTION SP_GEN_ID_NAME 'SP_GEN_ID: generator name is empty';

SET TERM ^ ;

/* Next value of a generator, by name; a missing generator is created first (in its
   own transaction, so that it stays even when the caller rolls back). STEP 0 reads
   the current value. */
CREATE OR ALTER PROCEDURE SP_GEN_ID (
  GEN_NAME VARCHAR(63) CHARACTER SET UTF8,
  STEP BIGINT = 1)
RETURNS (GEN_VALUE BIGINT)
AS
DECLARE VARIABLE QNAME VARCHAR(140) CHARACTER SET UTF8;
BEGIN
  GEN_NAME = UPPER(TRIM(GEN_NAME));
  IF (COALESCE(GEN_NAME, '') = '') THEN
    EXCEPTION SP_GEN_ID_NAME;
  QNAME = '"' || REPLACE(GEN_NAME, '"', '""') || '"';
  IF (NOT EXISTS(SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :GEN_NAME)) THEN
  BEGIN
    EXECUTE STATEMENT 'CREATE SEQUENCE ' || QNAME WITH AUTONOMOUS TRANSACTION;
    /* Made meanwhile by another attachment, or by this one after the caller's
       snapshot began: the generator is there, which is all that counts. A real
       failure shows in the GEN_ID below. */
    WHEN ANY DO
    BEGIN
    END
  END
  EXECUTE STATEMENT 'SELECT GEN_ID(' || QNAME || ', ' || COALESCE(STEP, 1) || ') FROM RDB$DATABASE'
    INTO :GEN_VALUE;
  SUSPEND;
END^

/* Next document number of a document kind (one generator per kind: FISNO_<kind>_GEN). */
CREATE OR ALTER PROCEDURE FISNO_URET (FISTIPI VARCHAR(10) CHARACTER SET WIN1254 COLLATE PXW_TURK)
RETURNS (FIS_NO BIGINT)
AS
BEGIN
  SELECT GEN_VALUE FROM SP_GEN_ID('FISNO_' || UPPER(TRIM(COALESCE(:FISTIPI, ''))) || '_GEN', 1)
    INTO :FIS_NO;
  SUSPEND;
END^

/* Rounds VAL to HASSASIYET decimals. TUR 0: half up, with a fraction just below one half
   (above 0.49, 0.499, 0.4999 ... by the decimals) taken as one half; negative values round
   half away from zero without that snap. TUR 1: cut toward zero. TUR 2: toward plus
   infinity.
   The program rounds in 80-bit extended precision, where VAL times the power of ten is
   exact for 0 to 4 decimals; in double precision it is not (-2.675 * 100 becomes -267.5
   and would round away). For 0 to 4 decimals the function therefore works on the exact
   scaled value: VAL is split into a 53-bit whole number M and a power of two, the scaled
   value is Q / 2 ** D in whole numbers, and its fraction is compared with the threshold
   as the program holds it (TQ and TH: the threshold times 2 ** 63 and 2 ** 64, cut).
   Results of 2 ** 53 units and more may differ from the program's in the last bit.
   Other decimals compute in double precision. */
CREATE OR ALTER FUNCTION SAYIYUVARLA (VAL DOUBLE PRECISION, HASSASIYET INTEGER, TUR INTEGER = 0)
RETURNS DOUBLE PRECISION
AS
DECLARE VARIABLE H INTEGER;
DECLARE VARIABLE P DOUBLE PRECISION;
DECLARE VARIABLE A DOUBLE PRECISION;
DECLARE VARIABLE M DOUBLE PRECISION;
DECLARE VARIABLE MH DOUBLE PRECISION;
DECLARE VARIABLE S INTEGER;
DECLARE VARIABLE D INTEGER;
DECLARE VARIABLE SG INTEGER;
DECLARE VARIABLE Q BIGINT;
DECLARE VARIABLE IA BIGINT;
DECLARE VARIABLE FN BIGINT;
DECLARE VARIABLE TQ BIGINT;
DECLARE VARIABLE TH BIGINT;
DECLARE VARIABLE UP INTEGER;
DECLARE VARIABLE X DOUBLE PRECISION;
DECLARE VARIABLE I DOUBLE PRECISION;
DECLARE VARIABLE F DOUBLE PRECISION;
DECLARE VARIABLE T DOUBLE PRECISION;
DECLARE VARIABLE N INTEGER;
BEGIN
  IF (VAL IS NULL) THEN
    RETURN NULL;
  IF (VAL = 0) THEN
    RETURN 0;
  H = COALESCE(HASSASIYET, 0);
  P = POWER(10, H);
  IF (H >= 0 AND H <= 4) THEN
  BEGIN
    SG = SIGN(VAL);
    A = ABS(VAL);
    /* 1. Below a quarter the scaled value rounds to nothing (upward: to one unit). */
    IF (A * P < 0.25) THEN
    BEGIN
      IF (TUR = 2 AND SG > 0) THEN
        RETURN 1 / P;
      RETURN 0;
    END
    /* 2. A = M / 2 ** S with M a whole number of 53 bits. */
    S = 52 - FLOOR(LOG(2, A));
    M = A * POWER(2, S);
    WHILE (M >= 9007199254740992) DO
    BEGIN
      M = M / 2;
      S = S - 1;
    END
    WHILE (M < 4503599627370496) DO
    BEGIN
      M = M * 2;
      S = S + 1;
    END
    /* 3. The scaled value A * 10 ** H = Q / 2 ** D exactly (10 ** H = 5 ** H * 2 ** H).
       M goes to a whole number in two halves of 26 and 27 bits: the engine's conversion
       of a double beyond 2 ** 52 to BIGINT may be off by one. */
    MH = FLOOR(M / 67108864);
    Q = CAST(MH AS BIGINT) * 67108864 + CAST(M - MH * 67108864 AS BIGINT);
    Q = Q * CASE H WHEN 0 THEN 1 WHEN 1 THEN 5 WHEN 2 THEN 25 WHEN 3 THEN 125 ELSE 625 END;
    D = S - H;
    /* 4. A whole scaled value: every kind gives the value back. */
    IF (D <= 0) THEN
      RETURN VAL;
    IF (D >= 63) THEN
    BEGIN
      IA = 0;
      FN = Q;
    END
    ELSE
    BEGIN
      IA = Q / BIN_SHL(CAST(1 AS BIGINT), D);
      FN = Q - IA * BIN_SHL(CAST(1 AS BIGINT), D);
    END
    IF (FN = 0) THEN
      RETURN VAL;
    /* 5. One unit more or not, by the kind. */
    UP = 0;
    IF (TUR = 1) THEN
      UP = 0;
    ELSE IF (TUR = 2) THEN
    BEGIN
      IF (SG > 0) THEN
        UP = 1;
    END
    ELSE IF (SG > 0) THEN
    BEGIN
      TQ = CASE WHEN H <= 1 THEN 4519452298058840146 WHEN H = 2 THEN 4602462646390533128
                WHEN H = 3 THEN 4610763681223702426 ELSE 4611593784707019356 END;
      TH = CASE WHEN H <= 1 THEN 9038904596117680292 WHEN H = 2 THEN 9204925292781066256
                WHEN H = 3 THEN 9221527362447404853 ELSE 9223187569414038712 END;
      IF (D = 64) THEN
      BEGIN
        IF (FN > TH) THEN
          UP = 1;
      END
      ELSE IF (FN * BIN_SHL(CAST(1 AS BIGINT), 63 - D) > TQ) THEN
        UP = 1;
    END
    ELSE IF (D <= 63) THEN
    BEGIN
      IF (FN >= BIN_SHL(CAST(1 AS BIGINT), D - 1)) THEN
        UP = 1;
    END
    /* 6. The whole number of units divided by the power of ten, as the program does. */
    RETURN CAST(SG * (IA + UP) AS DOUBLE PRECISION) / P;
  END
  X = VAL * P;
  I = TRUNC(X);
  F = X - I;
  IF (TUR = 1) THEN
    RETURN I / P;
  IF (TUR = 2) THEN
  BEGIN
    IF (F > 0) THEN
      I = I + 1;
    RETURN I / P;
  END
  N = ROUND(H) - 1;
  IF (N < 0) THEN
    N = 0;
  T = 0.5 - 0.01 / POWER(10, N);
  IF (F > T AND F < 0.5000000001) THEN
    F = 0.5;
  RETURN (I + TRUNC(2 * F)) / P;
END^

/* Stored period code of a date: the kind digit (0 day, 1 week, 2 month, 3 quarter,
   4 half year, 5 year), the year, then kind 0 month and day, kind 1 ISO week and the
   month of the week's Thursday, kind 2 the month, kinds 3 and 4 the period number. */
CREATE OR ALTER FUNCTION ANALIZGUNBUL (ANALIZ INTEGER, TARIH TIMESTAMP)
RETURNS VARCHAR(9) CHARACTER SET WIN1254
AS
DECLARE VARIABLE D DATE;
DECLARE VARIABLE TH DATE;
BEGIN
  IF (TARIH IS NULL OR ANALIZ IS NULL) THEN
    RETURN NULL;
  D = CAST(TARIH AS DATE);
  IF (ANALIZ = 0) THEN
    RETURN '0' || EXTRACT(YEAR FROM D) || LPAD(EXTRACT(MONTH FROM D), 2, '0') || LPAD(EXTRACT(DAY FROM D), 2, '0');
  IF (ANALIZ = 1) THEN
  BEGIN
    TH = D - MOD(EXTRACT(WEEKDAY FROM D) + 6, 7) + 3;
    RETURN '1' || EXTRACT(YEAR FROM TH) || LPAD(EXTRACT(WEEK FROM D), 2, '0') || LPAD(EXTRACT(MONTH FROM TH), 2, '0');
  END
  IF (ANALIZ = 2) THEN
    RETURN '2' || EXTRACT(YEAR FROM D) || LPAD(EXTRACT(MONTH FROM D), 2, '0');
  IF (ANALIZ = 3) THEN
    RETURN '3' || EXTRACT(YEAR FROM D) || ((EXTRACT(MONTH FROM D) - 1) / 3 + 1);
  IF (ANALIZ = 4) THEN
    RETURN '4' || EXTRACT(YEAR FROM D) || ((EXTRACT(MONTH FROM D) - 1) / 6 + 1);
  IF (ANALIZ = 5) THEN
    RETURN '5' || EXTRACT(YEAR FROM D);
  RETURN NULL;
END^

/* Sort date of the period of a date: the day itself, the first Saturday on or after it,
   or the last day of its month, quarter, half year or year. */
CREATE OR ALTER FUNCTION ANALIZGUNBULSIRA (ANALIZ INTEGER, TARIH TIMESTAMP)
RETURNS DATE
AS
DECLARE VARIABLE D DATE;
DECLARE VARIABLE M INTEGER;
BEGIN
  IF (TARIH IS NULL OR ANALIZ IS NULL) THEN
    RETURN NULL;
  D = CAST(TARIH AS DATE);
  IF (ANALIZ = 0) THEN
    RETURN D;
  IF (ANALIZ = 1) THEN
    RETURN D + MOD(13 - EXTRACT(WEEKDAY FROM D), 7);
  M = EXTRACT(MONTH FROM D);
  IF (ANALIZ = 3) THEN
    M = ((M - 1) / 3 + 1) * 3;
  ELSE IF (ANALIZ = 4) THEN
    M = ((M - 1) / 6 + 1) * 6;
  ELSE IF (ANALIZ = 5) THEN
    M = 12;
  ELSE IF (ANALIZ <> 2) THEN
    RETURN NULL;
  /* first day of the month after M, less one day */
  D = DATEADD(MONTH, M - EXTRACT(MONTH FROM D), D - EXTRACT(DAY FROM D) + 1);
  RETURN DATEADD(MONTH, 1, D) - 1;
END^

/* Enciphers (MODE > 0) or deciphers (MODE < 0, the same number negated) a short text:
   every printable ASCII character is shifted within the printable range by a key that
   depends on its position and on the mode; other characters are kept. The length is
   kept, so a value fits the column of its plain text. MODE 0 returns the text as it is. */
CREATE OR ALTER FUNCTION ENDECRYPT (VAL VARCHAR(1000) CHARACTER SET WIN1254, MODE INTEGER)
RETURNS VARCHAR(1000) CHARACTER SET WIN1254
AS
DECLARE VARIABLE R VARCHAR(1000) CHARACTER SET WIN1254;
DECLARE VARIABLE I INTEGER;
DECLARE VARIABLE L INTEGER;
DECLARE VARIABLE C INTEGER;
DECLARE VARIABLE K INTEGER;
DECLARE VARIABLE S INTEGER;
DECLARE VARIABLE CH VARCHAR(1) CHARACTER SET WIN1254;
BEGIN
  IF (VAL IS NULL) THEN
    RETURN NULL;
  IF (COALESCE(MODE, 0) = 0) THEN
    RETURN VAL;
  S = SIGN(MODE);
  K = ABS(MODE);
  R = '';
  I = 1;
  L = CHAR_LENGTH(VAL);
  WHILE (I <= L) DO
  BEGIN
    CH = SUBSTRING(VAL FROM I FOR 1);
    C = ASCII_VAL(CH);
    IF (C >= 32 AND C <= 126) THEN
      CH = ASCII_CHAR(32 + MOD(C - 32 + S * MOD(K * 7 + I * 13 + K * I, 95) + 95, 95));
    R = R || CH;
    I = I + 1;
  END
  RETURN R;
END^

/* Telephone number as digits only, without the country code 90 or the trunk 0 in front
   of a ten-digit national number. */
CREATE OR ALTER FUNCTION TELEFONDUZENLE (TEL VARCHAR(100) CHARACTER SET WIN1254)
RETURNS VARCHAR(100) CHARACTER SET WIN1254
AS
DECLARE VARIABLE R VARCHAR(100) CHARACTER SET WIN1254;
DECLARE VARIABLE I INTEGER;
DECLARE VARIABLE CH VARCHAR(1) CHARACTER SET WIN1254;
BEGIN
  IF (TEL IS NULL) THEN
    RETURN NULL;
  R = '';
  I = 1;
  WHILE (I <= CHAR_LENGTH(TEL)) DO
  BEGIN
    CH = SUBSTRING(TEL FROM I FOR 1);
    IF (CH BETWEEN '0' AND '9') THEN
      R = R || CH;
    I = I + 1;
  END
  IF (CHAR_LENGTH(R) = 12 AND LEFT(R, 2) = '90') THEN
    R = SUBSTRING(R FROM 3);
  ELSE IF (CHAR_LENGTH(R) = 11 AND LEFT(R, 1) = '0') THEN
    R = SUBSTRING(R FROM 2);
  RETURN R;
END^

/* The larger (TUR 1) or the smaller (TUR 0) of two values; a null value is ignored. */
CREATE OR ALTER FUNCTION MAXMINVAL (V1 DOUBLE PRECISION, V2 DOUBLE PRECISION, TUR INTEGER = 1)
RETURNS DOUBLE PRECISION
AS
BEGIN
  IF (V1 IS NULL) THEN
    RETURN V2;
  IF (V2 IS NULL) THEN
    RETURN V1;
  IF (COALESCE(TUR, 1) = 0) THEN
    RETURN MINVALUE(V1, V2);
  RETURN MAXVALUE(V1, V2);
END^

/* Document number text: a prefix followed by the number padded with zeros to at least
   BASAMAK digits ('CH', 42, 6 gives 'CH000042'). */
CREATE OR ALTER FUNCTION NUMARAURET (ONEK VARCHAR(30) CHARACTER SET WIN1254, NUMARA BIGINT, BASAMAK INTEGER = 6)
RETURNS VARCHAR(60) CHARACTER SET WIN1254
AS
DECLARE VARIABLE N VARCHAR(20) CHARACTER SET WIN1254;
BEGIN
  IF (NUMARA IS NULL) THEN
    RETURN NULL;
  N = NUMARA;
  IF (CHAR_LENGTH(N) < COALESCE(BASAMAK, 0)) THEN
    N = LPAD(N, BASAMAK, '0');
  RETURN COALESCE(ONEK, '') || N;
END^

/* Room numbers of a stay as one text ("101, 102"), one row. */
CREATE OR ALTER PROCEDURE ODALIST (BLRZKODU BIGINT)
RETURNS (BLRZNO BIGINT, SONUC VARCHAR(1000) CHARACTER SET WIN1254 COLLATE PXW_TURK)
AS
DECLARE VARIABLE ODANO VARCHAR(10) CHARACTER SET WIN1254;
BEGIN
  BLRZNO = BLRZKODU;
  SONUC = '';
  FOR SELECT DISTINCT O.ODANO FROM REZERVASYON_MUSTERI RM
      JOIN ODA_KAYIT O ON O.ODABLKODU = RM.BLODAKODU
      WHERE RM.BLREZERVASYONKODU = :BLRZKODU AND O.ODANO IS NOT NULL
      ORDER BY O.ODANO
      INTO :ODANO
  DO
  BEGIN
    IF (CHAR_LENGTH(SONUC) + CHAR_LENGTH(ODANO) + 2 <= 1000) THEN
    BEGIN
      IF (SONUC <> '') THEN
        SONUC = SONUC || ', ';
      SONUC = SONUC || ODANO;
    END
  END
  SUSPEND;
END^

/* Guests of a stay: one row per guest with the guest's identity number in TCKIMLIK and
   the names of all the stay's guests as one text in SONUC ("AD SOYAD, AD SOYAD"). A stay
   without guests gives no row. */
CREATE OR ALTER PROCEDURE MISAFIRLIST (BLRZKODU BIGINT)
RETURNS (BLRZNO BIGINT, TCKIMLIK VARCHAR(12) CHARACTER SET WIN1254,
         SONUC VARCHAR(1000) CHARACTER SET WIN1254 COLLATE PXW_TURK)
AS
DECLARE VARIABLE ADSOYAD VARCHAR(61) CHARACTER SET WIN1254;
BEGIN
  BLRZNO = BLRZKODU;
  SONUC = '';
  FOR SELECT TRIM(COALESCE(M.ADI, '') || ' ' || COALESCE(M.SOYADI, '')) FROM REZERVASYON_MUSTERI RM
      JOIN MUSTERI M ON M.BLKODU = RM.BLMUSTERIKODU
      WHERE RM.BLREZERVASYONKODU = :BLRZKODU
      ORDER BY RM.BLKODU
      INTO :ADSOYAD
  DO
  BEGIN
    IF (CHAR_LENGTH(SONUC) + CHAR_LENGTH(ADSOYAD) + 2 <= 1000) THEN
    BEGIN
      IF (SONUC <> '') THEN
        SONUC = SONUC || ', ';
      SONUC = SONUC || ADSOYAD;
    END
  END
  FOR SELECT M.N_TCKIMLIKNO FROM REZERVASYON_MUSTERI RM
      JOIN MUSTERI M ON M.BLKODU = RM.BLMUSTERIKODU
      WHERE RM.BLREZERVASYONKODU = :BLRZKODU
      ORDER BY RM.BLKODU
      INTO :TCKIMLIK
  DO
    SUSPEND;
END^

/* Accounts of a cheque or note: the account it came in from (G...) and the account it
   went out to (C...). Customer documents (kinds 1 cheque, 2 note) come in from the
   account and go out to the endorsee; own documents (3, 4) go out to the account. */
CREATE OR ALTER PROCEDURE CSCARIBUL (CSBLKODU BIGINT, CSEVRAK_TURU INTEGER, CSBLCRKODU BIGINT,
                                     CSCIROBLCRKODU BIGINT, CSEVRAK_DURUMU INTEGER)
RETURNS (BLKODU BIGINT,
         GCARIKODU VARCHAR(30) CHARACTER SET WIN1254, GTICARI_UNVANI VARCHAR(75) CHARACTER SET WIN1254,
         GADI_SOYADI VARCHAR(50) CHARACTER SET WIN1254,
         CCARIKODU VARCHAR(30) CHARACTER SET WIN1254, CTICARI_UNVANI VARCHAR(75) CHARACTER SET WIN1254,
         CADI_SOYADI VARCHAR(50) CHARACTER SET WIN1254)
AS
DECLARE VARIABLE GKOD BIGINT;
DECLARE VARIABLE CKOD BIGINT;
BEGIN
  BLKODU = CSBLKODU;
  GKOD = NULL;
  CKOD = NULL;
  IF (CSEVRAK_TURU IN (1, 2)) THEN
  BEGIN
    GKOD = CSBLCRKODU;
    CKOD = CSCIROBLCRKODU;
  END
  ELSE
    CKOD = CSBLCRKODU;
  IF (COALESCE(GKOD, 0) > 0) THEN
    SELECT FIRST 1 CARIKODU, LEFT(UNVANI, 75), LEFT(TRIM(COALESCE(ADI, '') || ' ' || COALESCE(SOYADI, '')), 50)
      FROM CARI WHERE BLKODU = :GKOD
      INTO :GCARIKODU, :GTICARI_UNVANI, :GADI_SOYADI;
  IF (COALESCE(CKOD, 0) > 0) THEN
    SELECT FIRST 1 CARIKODU, LEFT(UNVANI, 75), LEFT(TRIM(COALESCE(ADI, '') || ' ' || COALESCE(SOYADI, '')), 50)
      FROM CARI WHERE BLKODU = :CKOD
      INTO :CCARIKODU, :CTICARI_UNVANI, :CADI_SOYADI;
  SUSPEND;
END^

/* Availability queue of the online channel: every change of a stay's dates, room types
   or state that touches the channel's counts leaves the periods to push again. */
CREATE OR ALTER TRIGGER OTEL_REZERVASYON_ONLRZV FOR REZERVASYON
ACTIVE BEFORE INSERT OR UPDATE OR DELETE POSITION 0
AS
DECLARE VARIABLE ESKI VARCHAR(1000) CHARACTER SET WIN1254 COLLATE PXW_TURK;
DECLARE VARIABLE YENI VARCHAR(1000) CHARACTER SET WIN1254 COLLATE PXW_TURK;
DECLARE VARIABLE AYNI SMALLINT;
BEGIN
  ESKI = '';
  YENI = '';
  IF (NOT INSERTING) THEN
    ESKI = COALESCE(OLD.ODATIPI, '');
  IF (NOT DELETING) THEN
    YENI = COALESCE(NEW.ODATIPI, '');
  AYNI = 0;
  IF (UPDATING) THEN
    IF (ESKI = YENI AND OLD.GELIS_TARIHI IS NOT DISTINCT FROM NEW.GELIS_TARIHI
        AND OLD.GIDIS_TARIHI IS NOT DISTINCT FROM NEW.GIDIS_TARIHI) THEN
      AYNI = 1;
  IF (UPDATING) THEN
  BEGIN
    IF (AYNI = 0 AND COALESCE(NEW.REZERVE, 0) <> 3 AND ESKI <> '') THEN
      INSERT INTO OTEL_ONLINE_RZV (BLKODU, BLREZERVASYONKODU, GIRISTARIHI, CIKISTARIHI, ODA_TIPI)
      VALUES (GEN_ID(OTEL_ONLINE_RZV_GEN, 1), NEW.BLRZKODU, OLD.GELIS_TARIHI, OLD.GIDIS_TARIHI, :ESKI);
    IF (((COALESCE(OLD.REZERVE, 0) <> 3 AND COALESCE(NEW.REZERVE, 0) = 3)
         OR (COALESCE(OLD.REZERVE, 0) = 3 AND AYNI = 1)
         OR (AYNI = 0 AND COALESCE(NEW.REZERVE, 0) <> 3)) AND YENI <> '') THEN
      INSERT INTO OTEL_ONLINE_RZV (BLKODU, BLREZERVASYONKODU, GIRISTARIHI, CIKISTARIHI, ODA_TIPI)
      VALUES (GEN_ID(OTEL_ONLINE_RZV_GEN, 1), NEW.BLRZKODU, NEW.GELIS_TARIHI, NEW.GIDIS_TARIHI, :YENI);
  END
  IF (INSERTING AND COALESCE(NEW.REZERVE, 0) <> 3 AND YENI <> '') THEN
    INSERT INTO OTEL_ONLINE_RZV (BLKODU, BLREZERVASYONKODU, GIRISTARIHI, CIKISTARIHI, ODA_TIPI)
    VALUES (GEN_ID(OTEL_ONLINE_RZV_GEN, 1), NEW.BLRZKODU, NEW.GELIS_TARIHI, NEW.GIDIS_TARIHI, :YENI);
  IF (DELETING AND COALESCE(OLD.REZERVE, 0) <> 3 AND ESKI <> '') THEN
    INSERT INTO OTEL_ONLINE_RZV (BLKODU, BLREZERVASYONKODU, GIRISTARIHI, CIKISTARIHI, ODA_TIPI)
    VALUES (GEN_ID(OTEL_ONLINE_RZV_GEN, 1), OLD.BLRZKODU, OLD.GELIS_TARIHI, OLD.GIDIS_TARIHI, :ESKI);
END^

SET TERM ; ^
</[MISAFIRADB]>
<[DOSYADB]>
/* Stored code of the file database: the generator call every statement of the program
   makes through SP_GEN_ID (the record codes of DOSYA and DOSYA_DETAY). The same
   procedure as in the hotel database. */
CREATE OR ALTER EXCEPTION SP_GEN_ID_NAME 'SP_GEN_ID: generator name is empty';

SET TERM ^ ;

/* Next value of a generator, by name; a missing generator is created first (in its
   own transaction, so that it stays even when the caller rolls back). STEP 0 reads
   the current value. */
CREATE OR ALTER PROCEDURE SP_GEN_ID (
  GEN_NAME VARCHAR(63) CHARACTER SET UTF8,
  STEP BIGINT = 1)
RETURNS (GEN_VALUE BIGINT)
AS
DECLARE VARIABLE QNAME VARCHAR(140) CHARACTER SET UTF8;
BEGIN
  GEN_NAME = UPPER(TRIM(GEN_NAME));
  IF (COALESCE(GEN_NAME, '') = '') THEN
    EXCEPTION SP_GEN_ID_NAME;
  QNAME = '"' || REPLACE(GEN_NAME, '"', '""') || '"';
  IF (NOT EXISTS(SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :GEN_NAME)) THEN
  BEGIN
    EXECUTE STATEMENT 'CREATE SEQUENCE ' || QNAME WITH AUTONOMOUS TRANSACTION;
    WHEN ANY DO
    BEGIN
    END
  END
  EXECUTE STATEMENT 'SELECT GEN_ID(' || QNAME || ', ' || COALESCE(STEP, 1) || ') FROM RDB$DATABASE'
    INTO :GEN_VALUE;
  SUSPEND;
END^

SET TERM ; ^
</[DOSYADB]>
