#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Application.h"

// Plays the campaign's levels in turn with the autopilot, through the hangars, and prints one
// row per level: result and tries, game time until the boss came, score, points earned; then a
// line of totals. Each try has a cap of game time: a capped try counts as lost and the level is
// loaded afresh, as the restart button would. A level lost on every try is skipped: its row says
// so and play goes on at the next level (its hangar when there is one), so the whole curve shows.
class CampaignRun {
public:
    struct Limits {
        int first = 1;
        int last = 60;
        int tries = 5;
        std::string pilot = "strong";   // AutopilotSkill::named

        double capSeconds = 900.0;      // seconds per try
        double hangarSeconds = 30.0;    // game seconds before a scene between levels counts as stuck
    };

    CampaignRun(engine::RunOptions options, Limits limits);
    // Runs to the end; returns the exit code (0 when every level was won).
    int run(std::FILE* out);

    int won() const { return won_; }
    // Tries per level, in play order, for the closing line.
    const std::vector<int>& triesPerLevel() const { return tries_; }

private:
    struct Level {
        int number = 0;
        int tries = 0;
        bool won = false;
        double startedAt = 0.0;     // unscaled time of the current try's start
        double gameStartedAt = 0.0;
        double wonAt = 0.0;
        double bossAfter = -1.0;    // game time from the try's start to the boss
        int score = 0;
        long long pointsBefore = 0;
    };
    void startTry(Level& level);
    void finish(std::FILE* out, Level& level, const char* note);
    void moveOn(int next);

    engine::RunOptions options_;
    Limits limits_;
    engine::Application app_;
    int won_ = 0;
    std::vector<int> tries_;
    int triesTotal_ = 0;
    long long pointsTotal_ = 0;
};
