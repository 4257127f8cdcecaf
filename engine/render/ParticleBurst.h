#pragma once
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"

namespace engine {

// Sparks for explosions, hits and trails. Emits `count` sparks when created (and again
// whenever shown after being hidden), then `rate` per second; sparks fly out in the play plane
// from the object's position and live in the world, so a moving emitter leaves a trail.
//   count, rate        sparks at once, and per second after that
//   color, endColor    colour at birth and at death (fades between them)
//   speed, lifetime    the fastest spark's speed, the longest spark's life in seconds
//   size               world units across at birth
//   drag               share of speed lost per second
//   autoDestroy        destroys the object once every spark has died (one-shot effects)
// Deterministic: the sparks of an object are drawn from its own generator, not the game's.
class ParticleBurst : public Behaviour {
public:
    ENGINE_COMPONENT(ParticleBurst)

    int count = 24;
    float rate = 0.0f;
    glm::vec4 color{1.0f, 0.75f, 0.3f, 1.0f};
    glm::vec4 endColor{0.8f, 0.15f, 0.05f, 0.0f};
    float speed = 6.0f;
    float lifetime = 0.6f;
    float size = 0.35f;
    float drag = 2.0f;
    bool autoDestroy = false;

    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float life;
        float size;
    };

    void reflect(Fields& f) override;
    void onCreate() override;
    void onShow() override;
    void onUpdate() override;

    void emit(int n);
    const std::vector<Particle>& particles() const { return particles_; }
    // The colour of a spark now.
    glm::vec4 colorOf(const Particle& p) const;

    static constexpr std::size_t kMaxParticles = 4096;

private:
    std::vector<Particle> particles_;
    Random rng_;
    float owed_ = 0.0f;   // part of a spark carried to the next frame at a steady rate
};

}  // namespace engine
