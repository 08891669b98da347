#pragma once

#include <QString>

// The addresses a recommendation's get button opens, built from downloaded record texts, and
// their opening through the phone's URL opener. Record texts are never trusted to form an
// address of their own: store ids are percent-encoded into a fixed address, and a website is
// taken only when it is a plain host with an optional path.
class RecoLinks {
 public:
  RecoLinks() = delete;

  // The Android store's web page of an app: "https://" + store host +
  // "/store/apps/details?id=" + the package, percent-encoded. Null for an empty package.
  static QString androidStoreUrl(const QString& androidPackage);
  // The iOS store's web page of an app: "http://" + store host + "/us/app/" + the path,
  // percent-encoded as one segment. Null for an empty path.
  static QString iosStoreUrl(const QString& applePackage);
  // True for a plain host with an optional path: a host of ASCII letters, digits, "." and "-"
  // (not starting with "." or "-"), then from a "/", "?" or "#" on only letters, digits and
  // "." "-" "/" "_" "~" "%" "?" "=" "&" "#". So no scheme, port, user-info, space or markup.
  static bool isPlainWebsite(const QString& website);
  // "http://" + website when it is plain, else null.
  static QString websiteUrl(const QString& website);

  // The get action of an app record on the system os ("ANDROID" or "IOS"; others open nothing).
  // True when an address was handed to the phone.
  static bool openApp(const QString& os, const QString& androidPackage, const QString& applePackage);
  // The get action of a product or service record: its website when it has one, else a call
  // to its phone number. A website that is not plain opens nothing (and is logged); a number
  // the dialler cannot take shows the NO_NUMBER message.
  static bool openProductOrService(const QString& website, const QString& phone);
};
