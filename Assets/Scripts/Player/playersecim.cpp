/*
 * Stores a fighter number under "hangioyuncu" and, on creation, starts a sequence that reads it
 * back and spawns the matching template. The store is the only link between the two halves. It is
 * read after the wait, so a choice made during those four seconds still counts.
 */
#include "Assets/Scripts/Player/playersecim.h"

#include "engine/core/GameObject.h"
#include "engine/core/Registry.h"
#include "engine/core/Runtime.h"
#include "engine/store/ProgressStore.h"

REGISTER_BEHAVIOUR(playersecim);

void playersecim::reflect(engine::Fields& f) {
    f("player1", player1);
    f("player2", player2);
    f("player3", player3);
    f("player4", player4);
    f("player5", player5);
    f("player6", player6);
    f("player7", player7);
    f("player8", player8);
    f("player9", player9);
    f("efekt", efekt);
    // Each operation has its own instantiation of the template, so a button needs no argument to
    // name its fighter.
    f.op("player1secim", &playersecim::secim<1>);
    f.op("player2secim", &playersecim::secim<2>);
    f.op("player3secim", &playersecim::secim<3>);
    f.op("player4secim", &playersecim::secim<4>);
    f.op("player5secim", &playersecim::secim<5>);
    f.op("player6secim", &playersecim::secim<6>);
    f.op("player7secim", &playersecim::secim<7>);
    f.op("player8secim", &playersecim::secim<8>);
    f.op("player9secim", &playersecim::secim<9>);
}

void playersecim::onCreate() { start(sahneyeplayerekle()); }

void playersecim::choose(int fighter) { runtime().store().setInt("hangioyuncu", fighter); }

const engine::Template& playersecim::chosen(int fighter) const {
    // The array counts from 0 and the fighters from 1: a stored 9 picks byNumber[8], which is
    // player9. The returned reference is to a member, so it outlives this local array.
    const engine::Template* byNumber[] = {&player1, &player2, &player3, &player4, &player5,
                                          &player6, &player7, &player8, &player9};
    // Absent, 0, 1 and anything out of range place the fighter that needs no purchase.
    return fighter >= 2 && fighter <= 9 ? *byNumber[fighter - 1] : player1;
}

engine::Sequence playersecim::sahneyeplayerekle() {
    co_await wait(4.0f);
    const glm::vec3 here = transform().position();
    spawn(efekt, here);
    const int fighter = runtime().store().getInt("hangioyuncu");
    spawn(chosen(fighter), here);
    runtime().log.write(fighter);
}
