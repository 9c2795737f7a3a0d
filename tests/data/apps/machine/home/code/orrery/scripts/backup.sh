#!/bin/sh
# backs up the saved skies
