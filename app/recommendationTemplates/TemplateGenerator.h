#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class RuleVo;

// The one place that opens and closes a recommendation screen. It records what is shown in
// GlobalVars (RECO_DISPLAYED, RECO_LAUNCH_TYPE, CURRENT_RECO_TYPE and the current record of the
// type), and hands the screen class and the record's two picture files to the screen manager.
class TemplateGenerator {
 public:
  TemplateGenerator() = delete;

  // Opens the record that the rule's payload of its type names. A rule without that payload
  // opens nothing. True when a screen was asked for.
  static bool launchTemplateByRule(const QString& launchType, const RuleVo& rule);
  static bool launchTemplateByRule(const QString& launchType, const std::shared_ptr<RuleVo>& rule);
  // Opens the screen of record id of recoType ("APP_REC", "PRODUCT_REC" or "SERVICE_REC") over
  // the current screen, loading its pictures into the synchronised-media asset manager. An id
  // with no record or another type opens nothing and changes no field. True when opened.
  static bool launchTemplate(const QString& launchType, const QString& recoType, int id);
  // Closes the screen of the current type without bringing the menu back, and clears
  // RECO_DISPLAYED; after a list launch the products list lays itself out again. Safe with no
  // recommendation open.
  static void closeTemplate();

  // The screen class of a rule type, or a null text for any other type.
  static QString screenClassOf(const QString& recoType);
  // The stored file names of the record's first and second pictures (icon or header, then the
  // media), leaving out ids that name no media record. Empty for an unknown record.
  static QStringList pictureFiles(const QString& recoType, int id);
};
