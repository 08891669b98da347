#include "vesto/EmitterDescription.h"

#include <QDomDocument>
#include <algorithm>
#include <cmath>

#include "core/Xml.h"

namespace vesto {

// The emitter description format. One <emitter> root; each setting is an empty child element
// whose attributes carry its numbers. Elements may come in any order; an element missing, an
// attribute missing or not a number keeps the default of EmitterDescription; unknown elements
// and attributes are passed over; the first of a repeated element counts.
//
//   <emitter>
//     <emissionRate value="80"/>                  particles a second
//     <maxParticles value="300"/>                 live at most
//     <lifespan value="0.9" variance="0.3"/>      seconds
//     <speed value="140" variance="60"/>          pixels a second
//     <angle value="-90" variance="180"/>         degrees: 0 points right, 90 down, -90 up
//     <gravity x="0" y="300"/>                    pixels a second per second
//     <startSize value="28" variance="8"/>        pixels across at birth
//     <endSize value="6" variance="2"/>           pixels across at the end of life
//     <startColour red="1" green="0.85" blue="0.3" alpha="1"/>      each 0..1
//     <startColourVariance red="0" green="0.1" blue="0.1" alpha="0"/>
//     <endColour red="1" green="0.3" blue="0.4" alpha="0"/>
//     <endColourVariance red="0" green="0" blue="0" alpha="0"/>
//     <blend value="screen"/>                     "normal" (the default) or "screen"
//   </emitter>
//
// Bounds: rate 0..2000, particles 0..2000, lifespan 0..30 s, speed -10000..10000, gravity
// -100000..100000 on each axis, sizes 0..256, colours 0..1, every variance from 0 to the same
// upper bound; the file at most 16 KiB and 4 levels deep.

namespace {

struct Reader {
  QDomElement root;

  QDomElement element(const char* name) const { return core::xml::firstChild(root, QString::fromLatin1(name)); }

  // The attribute as a finite number brought into lo..hi; fallback when it is missing or not one.
  static double number(const QDomElement& e, const char* attribute, double fallback, double lo, double hi) {
    if (e.isNull() || !e.hasAttribute(QString::fromLatin1(attribute))) return fallback;
    bool ok = false;
    const double v = e.attribute(QString::fromLatin1(attribute)).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return fallback;
    return std::clamp(v, lo, hi);
  }

  // <name value=".." variance=".."/> into value and variance.
  void ranged(const char* name, double& value, double* variance, double lo, double hi) const {
    const QDomElement e = element(name);
    value = number(e, "value", value, lo, hi);
    if (variance) *variance = number(e, "variance", *variance, 0, std::max(std::abs(lo), std::abs(hi)));
  }

  void colour(const char* name, ParticleColour& c) const {
    const QDomElement e = element(name);
    c.red = number(e, "red", c.red, 0, 1);
    c.green = number(e, "green", c.green, 0, 1);
    c.blue = number(e, "blue", c.blue, 0, 1);
    c.alpha = number(e, "alpha", c.alpha, 0, 1);
  }
};

}  // namespace

std::optional<EmitterDescription> EmitterDescription::fromXml(const QByteArray& bytes, QString* error) {
  core::xml::Limits limits;
  limits.maxBytes = kMaxBytes;
  limits.maxDepth = 4;
  limits.maxNodes = 2000;
  limits.maxAttributes = 16;
  limits.allowEntities = false;
  QDomDocument doc;
  if (!core::xml::parse(bytes, doc, error, limits)) return std::nullopt;
  const QDomElement root = doc.documentElement();
  if (core::xml::localName(root) != QLatin1String("emitter")) {
    if (error) *error = QStringLiteral("the root element is not <emitter>");
    return std::nullopt;
  }

  const Reader r{root};
  EmitterDescription d;
  double rate = d.emissionRate;
  r.ranged("emissionRate", rate, nullptr, 0, kMaxEmissionRate);
  d.emissionRate = rate;
  double max = d.maxParticles;
  r.ranged("maxParticles", max, nullptr, 0, kMaxParticles);
  d.maxParticles = static_cast<int>(max);
  r.ranged("lifespan", d.lifespan, &d.lifespanVariance, 0, kMaxLifespan);
  r.ranged("speed", d.speed, &d.speedVariance, -kMaxSpeed, kMaxSpeed);
  // Any angle names a direction; the bound only keeps the number small.
  r.ranged("angle", d.angle, &d.angleVariance, -360, 360);
  const QDomElement gravity = r.element("gravity");
  d.gravityX = Reader::number(gravity, "x", d.gravityX, -kMaxGravity, kMaxGravity);
  d.gravityY = Reader::number(gravity, "y", d.gravityY, -kMaxGravity, kMaxGravity);
  r.ranged("startSize", d.startSize, &d.startSizeVariance, 0, kMaxSize);
  r.ranged("endSize", d.endSize, &d.endSizeVariance, 0, kMaxSize);
  r.colour("startColour", d.startColour);
  r.colour("startColourVariance", d.startColourVariance);
  r.colour("endColour", d.endColour);
  r.colour("endColourVariance", d.endColourVariance);
  const QString blend = r.element("blend").attribute(QStringLiteral("value")).trimmed().toLower();
  if (blend == QLatin1String("screen")) d.blend = BlendMode::Screen;
  return d;
}

}  // namespace vesto
