"""The soak's seed repeats a run on the virtual board: two short soaks with one
seed make the same operator changes, the same faults and the same waits, as
their action logs show line for line; another seed makes others.

Usage: seed_repeats_test.py SOAK_SH BUILD_DIR"""

import os
import subprocess
import sys
import tempfile
import unittest

ROUNDS = "3"
SOAK_TIMEOUT_S = 240


class SeedRepeatsARun(unittest.TestCase):
    soak = None
    build = None

    def run_soak(self, seed, folder):
        log = os.path.join(folder, f"actions-{seed}-{len(os.listdir(folder))}.log")
        done = subprocess.run([self.soak, "--virtual", "--rounds", ROUNDS, "--seed", str(seed), "--build-dir",
                               self.build, "--action-log", log], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, timeout=SOAK_TIMEOUT_S)
        output = done.stdout.decode("utf-8", "replace")
        self.assertEqual(done.returncode, 0, output)
        self.assertIn("soak: divergences: 0", output)
        with open(log) as actions:
            return actions.read().splitlines()

    def test_one_seed_makes_the_same_actions_and_another_seed_others(self):
        with tempfile.TemporaryDirectory(prefix="vorx-seed-") as folder:
            first = self.run_soak(27, folder)
            second = self.run_soak(27, folder)
            other = self.run_soak(28, folder)
        self.assertEqual(sum(line == "round 1" for line in first), 1)
        self.assertTrue(any(line.startswith("control replug ") for line in first), first)
        self.assertTrue(any(line.startswith("scpi ") for line in first), first)
        self.assertEqual(first, second)
        self.assertNotEqual(first, other)


if __name__ == "__main__":
    SeedRepeatsARun.soak, SeedRepeatsARun.build = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1])
