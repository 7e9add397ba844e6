#!/usr/bin/python3
"""The udev rule installed with the program: it parses, and it opens the boards
the program drives and no other device.

Usage: udev_rule_test.py RULES_FILE [unittest options]"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import udev_rules_check  # noqa: E402

RULES = None
BOARD = {"SUBSYSTEM": "usb", "ENV{DEVTYPE}": "usb_device", "ATTR{idVendor}": "0403", "ATTR{idProduct}": "6001"}


def with_product(product):
    return dict(BOARD, **{"ATTR{product}": product})


class TheRuleOpensOnlyTheBoards(unittest.TestCase):
    def setUp(self):
        with open(RULES, encoding="utf-8") as rules_file:
            self.rules = udev_rules_check.parse_rules(rules_file)

    def matched(self, device):
        return any(udev_rules_check.rule_matches(rule, device) for rule in self.rules)

    def test_each_board_the_program_drives_is_opened_to_the_seat_user_and_plugdev(self):
        for product in ("ZUV-0001", "VORX_4271-EV", "VORX_4270-EV"):
            with self.subTest(product=product):
                self.assertTrue(self.matched(with_product(product)))
        assignments = {(key, operator, value) for rule in self.rules for key, operator, value in rule
                       if operator not in udev_rules_check.MATCH_OPERATORS}
        self.assertEqual(assignments, {("MODE", "=", "0660"), ("GROUP", "=", "plugdev"),
                                       ("TAG", "+=", "uaccess")})

    def test_other_devices_are_left_alone(self):
        others = {
            "an FT232R with FTDI's own product string": with_product("FT232R USB UART"),
            "a board's name as part of another": with_product("VORX_4270-EV2"),
            "another FTDI chip with a board's name": dict(with_product("VORX_4270-EV"),
                                                          **{"ATTR{idProduct}": "6010"}),
            "another maker's chip with a board's name": dict(with_product("VORX_4270-EV"),
                                                             **{"ATTR{idVendor}": "1a86"}),
            "the board's interface, not the device": dict(with_product("VORX_4270-EV"),
                                                          **{"ENV{DEVTYPE}": "usb_interface"}),
            "a device with no product string": BOARD,
        }
        for what, device in others.items():
            with self.subTest(what):
                self.assertFalse(self.matched(device))


class TheCheckerRefusesWhatUdevRefuses(unittest.TestCase):
    def parses(self, text):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "test.rules")
            with open(path, "w", encoding="utf-8") as rules_file:
                rules_file.write(text)
            return udev_rules_check.main([path]) == 0

    def test_a_rule_of_known_keys_operators_and_quoted_values_parses_also_across_lines(self):
        self.assertTrue(self.parses('# comment\n\nSUBSYSTEM=="usb", \\\n  ATTR{idVendor}=="0403", MODE="0660"\n'))

    def test_broken_rules_are_refused(self):
        broken = {
            "an unknown key": 'SUBSYSTEMZ=="usb", MODE="0660"\n',
            "a value without quotes": 'SUBSYSTEM==usb, MODE="0660"\n',
            "a match key assigned": 'SUBSYSTEM="usb", MODE="0660"\n',
            "an assignment compared": 'SUBSYSTEM=="usb", MODE=="0660"\n',
            "a mode that is not octal": 'SUBSYSTEM=="usb", MODE="0668"\n',
            "an attribute key without its attribute": 'ATTR=="0403", MODE="0660"\n',
            "pairs not separated by commas": 'SUBSYSTEM=="usb" MODE="0660"\n',
            "a continued last line": 'SUBSYSTEM=="usb", \\\n',
        }
        for what, text in broken.items():
            with self.subTest(what):
                self.assertFalse(self.parses(text))


if __name__ == "__main__":
    RULES = sys.argv.pop(1)
    unittest.main()
