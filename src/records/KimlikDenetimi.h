#pragma once
// Checks of the identity number and the bank account number as the clerk
// types them. They only warn: the window still stores a value that fails,
// since an official record may carry a number the clerk cannot correct.
#include <QString>

// Empty when `kimlikNo` is empty or a valid T.C. identity number (11 digits,
// not starting with 0, both check digits right); otherwise the Turkish reason.
QString KimlikNoHatasi(const QString &kimlikNo);
inline bool KimlikNoGecerli(const QString &kimlikNo) { return KimlikNoHatasi(kimlikNo).isEmpty(); }

// Empty when `hesapNo` is empty, not a Turkish IBAN (other account numbers
// are not checked), or a valid one: without spaces 26 characters, digits
// after "TR" and the ISO 13616 mod-97 check digits right. Otherwise the reason.
QString IbanHatasi(const QString &hesapNo);
inline bool IbanGecerli(const QString &hesapNo) { return IbanHatasi(hesapNo).isEmpty(); }

// An IBAN (two letters, two digits, then the account) as banks take it:
// upper case without spaces. Any other account number stays as typed.
QString IbanDuzelt(const QString &hesapNo);

// Empty when the name holds no control character (line break, tab…), which
// would split a person's record in fixed-width files; otherwise the reason
// naming the field.
QString AdHatasi(const QString &alan, const QString &ad);
