/*
 * Keeps a list of sparks that emit fills, onUpdate moves and thins out, and colorOf shades by age.
 * onCreate seeds the generator before its first burst, since every spark draws from it.
 */
#include "engine/render/ParticleBurst.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace engine {

void ParticleBurst::reflect(Fields& f) {
    f("count", count);
    f("rate", rate);
    f("color", color);
    f("endColor", endColor);
    f("speed", speed);
    f("lifetime", lifetime);
    f("size", size);
    f("drag", drag);
    f("autoDestroy", autoDestroy);
}

void ParticleBurst::onCreate() {
    // From the run's generator, not from the object's handle: handles count every object the
    // process ever made, so a second run in one process would burst differently.
    rng_.reseed(0xB0057ull ^ runtime().random.next());
    emit(count);
}

void ParticleBurst::onShow() { emit(count); }

void ParticleBurst::emit(int n) {
    const glm::vec3 origin = transform().position();
    // The floor keeps every spark's life above zero, because colorOf divides by it.
    const float life = std::max(lifetime, 0.01f);
    for (int i = 0; i < n && particles_.size() < kMaxParticles; ++i) {
        const float a = rng_.range(0.0f, glm::two_pi<float>());
        const glm::vec3 dir = glm::normalize(glm::vec3(std::cos(a), rng_.range(-0.3f, 0.3f), std::sin(a)));
        particles_.push_back({origin, dir * speed * rng_.range(0.25f, 1.0f), 0.0f, life * rng_.range(0.55f, 1.0f),
                              size * rng_.range(0.6f, 1.2f)});
    }
}

void ParticleBurst::onUpdate() {
    const float dt = runtime().time.deltaTime;
    // Drag 2 with a 0.1 second step keeps 0.8 of the speed. Without the clamp a step over 0.5
    // seconds would turn sparks backwards.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
        p.velocity *= keep;
    }
    // Dead sparks go first, which makes room under the cap for the new ones.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (rate > 0.0f) {
        // At 30 sparks a second and 60 frames a second each frame owes 0.5, so one spark leaves
        // every second frame.
        owed_ = std::min(owed_ + rate * dt, static_cast<float>(kMaxParticles));
        const int n = static_cast<int>(owed_);
        owed_ -= static_cast<float>(n);
        emit(n);
    } else if (autoDestroy && particles_.empty()) {
        destroy(gameObject());
    }
}

glm::vec4 ParticleBurst::colorOf(const Particle& p) const {
    return glm::mix(color, endColor, std::clamp(p.age / p.life, 0.0f, 1.0f));
}

}  // namespace engine
