#pragma once

#include <QString>

// One attachment of MyQuabrioANE::sendMail: the name shown and the file's native path.
class MailAttachement {
 public:
  MailAttachement(QString name, QString path) : name_(std::move(name)), path_(std::move(path)) {}

  const QString& name() const { return name_; }
  void setName(const QString& name) { name_ = name; }
  const QString& path() const { return path_; }
  void setPath(const QString& path) { path_ = path; }

 private:
  QString name_;
  QString path_;
};
