; One bank of a 128 KB test cartridge with a mapper, assembled once per bank with
;   pasmo --bin --equ MAPPER=m --equ BANK=n mapper_cartridge.asm bankN.bin
; MAPPER: 1 Konami without SCC, 2 Konami with SCC, 3 ASCII 8 KB, 4 ASCII 16 KB.
; The start code switches each bank in turn into one region of the address space, the way its
; mapper does it (a store of the bank number at the switch address), and calls the bank's own
; probe there, which writes the bank's number into RAM at PROBES + number. A mapper of another
; type leaves the region alone or fills it from other banks, and the RAM shows it.

PROBES: equ 0D000h              ; one byte per bank, FFh until the bank's probe ran
DONE:   equ PROBES + 10h        ; AAh once every bank was called

        if MAPPER = 4
BANKSIZE: equ 4000h
BANKS:  equ 8
SWITCH: equ 77FFh               ; ASCII 16 KB: 7000h-77FFh select the bank at 8000h-BFFFh
REGION: equ 8000h
        else
BANKSIZE: equ 2000h
BANKS:  equ 16
        endif
        if MAPPER = 1
SWITCH: equ 0A000h              ; Konami: A000h-BFFFh select the bank at A000h
REGION: equ 0A000h
        endif
        if MAPPER = 2
SWITCH: equ 5000h               ; Konami SCC: 5000h-57FFh select the bank at 4000h
REGION: equ 4000h
        endif
        if MAPPER = 3
SWITCH: equ 7800h               ; ASCII 8 KB: 7800h-7FFFh select the bank at A000h
REGION: equ 0A000h
        endif

; The start code's bank: where the machine finds it at first. Konami SCC switches 4000h, so its
; start code lives in bank 1, which sits at 6000h from the start.
        if MAPPER = 2
STARTBANK: equ 1
        else
STARTBANK: equ 0
        endif
        if BANK = STARTBANK
        org 4000h + STARTBANK * 2000h
        else
        org 4000h
        endif
base:

        if BANK = 0
        db "AB"
        dw 4000h + STARTBANK * 2000h + 40h  ; start, in the start code's bank
        endif
        ds base + 20h - $, 0

; The probe: no absolute jump, so it runs wherever its bank is.
probe:  ld a, BANK
        ld (PROBES + BANK), a
        ret

        if BANK = STARTBANK
        ds base + 40h - $, 0
start:
        include "cartridge_start.asm"
        ld c, 0
next:   ld a, c
        ld (SWITCH), a
        call REGION + probe - base
        inc c
        ld a, c
        cp BANKS
        jr nz, next
        ld a, 0AAh
        ld (DONE), a
forever: jr forever
        endif

        ds base + BANKSIZE - $, 0FFh
